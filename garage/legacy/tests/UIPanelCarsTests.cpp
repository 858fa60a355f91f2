// The legacy car pager over the controller's owned cars: the count, paging with the wrap at both
// ends, a car id with no picture, and no cars at all.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "garage/legacy/GarageController.h"
#include "garage/legacy/UIPanelCars.h"
#include "testing/SteppedLoop.h"

namespace {

using Engine::SceneObject;

// Each test calls Build before anything else: pager, text and image are null until then, and Shown
// goes straight through them.
class UIPanelCarsTest : public ::testing::Test {
protected:
    // A pager over the given owned cars, with one picture per known car id.
    void Build(std::vector<Cars> owned) {
        // The owned cars are in place before the pager is made and before the loop steps, so its
        // first display can find them.
        SceneObject::Create("GarageController")->AddComponent<GarageController>()->Cars.OwnedCars = std::move(owned);
        auto object = SceneObject::Create("Cars");
        pager = object->AddComponent<UIPanelCars>();
        text = Engine::CreateUIObject("Count", object->transform())->gameObject()->AddComponent<Engine::Text>();
        image = Engine::CreateUIObject("Picture", object->transform())->gameObject()->AddComponent<Engine::Image>();
        pager->carText = text;
        pager->carImage = image;
        // The order counts: the tests expect oldR6 to show the first picture and newR6 the second.
        for (const char* name : {"old", "new"}) {
            sprites.push_back(Engine::Sprite::Create(name, {64, 64}));
            pager->carSprites.emplace_back(sprites.back().get());
        }
        // The text, image and pictures must be assigned by now, since the tests read the display
        // right after Build, without a click.
        loop.Step();
    }

    // "<position> <picture>" as shown now.
    std::string Shown() const {
        const Engine::Sprite* sprite = image->GetSprite();
        return text->GetText() + " " + (sprite != nullptr ? sprite->Name() : "-");
    }

    // Declared first, so it is built before the sprites and destroyed after them.
    Engine::Testing::SteppedLoop loop;
    // Owns the sprites for the whole test; the pager's list is filled from raw pointers to them.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    UIPanelCars* pager = nullptr;
    Engine::Text* text = nullptr;
    Engine::Image* image = nullptr;
};

TEST_F(UIPanelCarsTest, PagingWrapsAtBothEnds) {
    Build({Cars::oldR6, Cars::newR6, Cars::oldR6});
    EXPECT_EQ(Shown(), "1 / 3 old");
    pager->LeftClick();
    EXPECT_EQ(Shown(), "3 / 3 old");
    pager->RightClick();
    EXPECT_EQ(Shown(), "1 / 3 old");
    pager->RightClick();
    EXPECT_EQ(Shown(), "2 / 3 new");
    // From 2 one step reaches 3 and the next wraps to 1. Cars 1 and 3 share a picture, so only the
    // number tells them apart.
    pager->RightClick();
    pager->RightClick();
    EXPECT_EQ(Shown(), "1 / 3 old");
    pager->OnPlay();
    EXPECT_EQ(Shown(), "1 / 3 old");
}

// With two pictures, 7 lies past the end and -1 before the start, yet both cars still count in the
// position.
TEST_F(UIPanelCarsTest, ACarIdWithoutAPictureShowsNoPicture) {
    Build({Cars::newR6, static_cast<Cars>(7), static_cast<Cars>(-1)});
    EXPECT_EQ(Shown(), "1 / 3 new");
    pager->RightClick();
    EXPECT_EQ(Shown(), "2 / 3 -");
    pager->RightClick();
    EXPECT_EQ(Shown(), "3 / 3 -");
}

TEST_F(UIPanelCarsTest, NoOwnedCarsShowNothingAndPagingStaysPut) {
    Build({});
    EXPECT_EQ(Shown(), " -");
    pager->LeftClick();
    pager->RightClick();
    EXPECT_EQ(Shown(), " -");
    // The text is empty here and cannot show a moved index, so the index is checked directly.
    EXPECT_EQ(pager->currentCarIndex, 0);
}

}  // namespace
