// The interaction panel as a player sees it: walking up to staff and to equipment, with no shot
// videos waiting and with some, the panel read through the engine's text view and its button
// clicked by path; leaving hides it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "career/EmployerWrapper.h"
#include "career/model/DataContentMaking.h"
#include "career/model/GameVideo.h"
#include "career/model/GameVideosReadyForEditingEvent.h"
#include "engine/core/Templates.h"
#include "engine/render/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UITextView.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "garage/InteractionPanel.h"
#include "garage/UIInteractionSystem.h"
#include "garage/tests/InteractionFixture.h"
#include "shell/Localizator.h"
#include "shell/MenuState.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UISetup.h"

namespace {

using Boltwick::AssetLibraries::SpriteAssetsId;
using Boltwick::ContentMaking::DataContentMaking;
using Boltwick::ContentMaking::GameVideo;
using Boltwick::ContentMaking::GameVideosReadyForEditingEvent;
using Boltwick::ContentMaking::IGameVideo;
using Boltwick::Garage::ChangeGarageModeEvent;
using Boltwick::Garage::GarageMode;
using Boltwick::Menu::MenuStates;
using Boltwick::Menu::SetMenuStateEvent;
using Engine::SceneObject;

// The button is found by its place in the interface tree, so renaming a node on this path breaks
// Click. Panel filters on the same path without its last part.
constexpr const char* kButton = "UICanvas/Panels/None/InteractionPanel/Button";

// Reads the whole file unchanged. A file that cannot be opened gives an empty string, not an
// error, so a wrong content path first shows as missing texts.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each call makes a new object. The tests compare videos by shared pointer, so two calls with one
// id are not equal.
std::shared_ptr<IGameVideo> Video(int id) {
    return std::make_shared<GameVideo>(id, "game_video_" + std::to_string(id), 60, 120, 0, 0, 100, 10, "", GameVideo::ConditionList{});
}

class UIInteractionSystemTest : public GarageTesting::InteractionTest {
protected:
    void SetUp() override {
        // The panel texts expected by the tests, such as "Shoot a video", come from the real
        // content file in English, so editing those entries changes the results here.
        Engine::Assets::AddText("loc", ReadFile(std::filesystem::path(BOLTWICK_SOURCE_DIR) / "content" / "loc.xml"));
        Boltwick::Localization::Localizator::SetLanguage(Engine::SystemLanguage::English);
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        Boltwick::Garage::UI::InteractionPanel::RegisterTemplate();
        // The order matters: AddData registers these by index, and the number in each name is what
        // Panel prints. The sprites must exist before AddData runs, so they are made ahead of the
        // base SetUp.
        for (SpriteAssetsId id : {SpriteAssetsId::VideoShootingIcon, SpriteAssetsId::VideoEditingIcon, SpriteAssetsId::VideoFlashIcon})
            sprites.push_back(Engine::Sprite::Create("sprite" + std::to_string(static_cast<int>(id)), {64, 64}));
        InteractionTest::SetUp();
        SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        player = Walker("Player", {0, 0, 0});
        loop.Step(kStep);
    }

    void AddData(Halcyra::Core& core) override {
        auto setup = std::make_shared<Halcyra::UI::UISetup>();
        // Only the interaction panel is listed as a screen, so the tests do not depend on other
        // panels.
        setup->screens = {Boltwick::Garage::UI::InteractionPanel::kTemplate};
        core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
        core.Add<Boltwick::UI::DataUIManager>();
        // Kept in the fixture so that a test can fill the list of waiting videos before the player
        // walks up.
        content = core.Add<DataContentMaking>();
        auto library = core.Add<Boltwick::AssetLibraries::SpritesLibrary>();
        // The library gets raw pointers; the fixture's sprites vector is what keeps the sprites
        // alive.
        library->Register(120, sprites[0].get());
        library->Register(121, sprites[1].get());
        library->Register(123, sprites[2].get());
    }
    void AddSystems(Halcyra::Core& core) override {
        core.Add<Boltwick::UI::UIControllerSystem>();
        core.Add<Boltwick::Garage::Systems::UIInteractionSystem>();
        // The listener stands in for the receivers of these events and records what the panel's
        // button sends.
        auto listener = core.Add<GarageTesting::Listener<ChangeGarageModeEvent, SetMenuStateEvent, GameVideosReadyForEditingEvent>>();
        // Mode and menu events go into one list, so a test checks their order as well as their
        // values.
        listener->On<ChangeGarageModeEvent>([this](const ChangeGarageModeEvent& e) {
            heard.push_back("mode " + std::to_string(static_cast<int>(e.GarageMode)));
        });
        listener->On<SetMenuStateEvent>([this](const SetMenuStateEvent& e) {
            heard.push_back("menu " + std::to_string(static_cast<int>(e.Value)));
        });
        listener->On<GameVideosReadyForEditingEvent>([this](const GameVideosReadyForEditingEvent& e) {
            // The list is replaced, not added to, so it holds the videos of the last event only.
            edited = e.Values;
        });
    }

    // Builds a staff member with a trigger box two units wide. The same box is given to the
    // employer's interactable as its Collider, so the volume the player enters and the one the
    // interaction data knows are one object.
    SceneObject* Staff(const std::string& name, Engine::Vector3 position) {
        auto object = SceneObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<Framework::Entities::SceneEntity>()->autoInitialize = true;
        auto* trigger = object->AddComponent<Engine::BoxCollider>();
        trigger->SetSize({2, 2, 2});
        trigger->SetIsTrigger(true);
        object->AddComponent<Halcyra::CollisionComponent>();
        object->AddComponent<Boltwick::Garage::Wrappers::DataInteractorWrapper>();
        object->AddComponent<Boltwick::Career::EntityWrappers::EmployerWrapper>()->dataInteractable->Collider = trigger;
        return object.Get();
    }

    // The panel's texts as shown, joined by " | ", with the name of its icon first.
    static std::string Panel() {
        std::string out;
        for (const auto& entry : Engine::UITextView::Entries()) {
            // rfind with position 0 matches only at the start of the path, which makes it a prefix
            // test. Empty texts are skipped so that they leave no stray separators.
            if (entry.Path.rfind("UICanvas/Panels/None/InteractionPanel", 0) != 0 || entry.Text.empty()) continue;
            if (!out.empty()) out += " | ";
            out += entry.Text;
        }
        auto* panel = Engine::Find::FirstOfType<Boltwick::Garage::UI::InteractionPanel>();
        // With no panel in the scene only the texts are returned, normally none. A panel that is
        // found always adds its icon's name and a colon, so an empty result means that the panel
        // is gone and not merely blank.
        if (panel == nullptr) return out;
        const Engine::Sprite* icon = panel->icon->GetSprite();
        return (icon != nullptr ? icon->Name() : std::string("-")) + ": " + out;
    }

    void Click() {
        std::string reason;
        // A click that cannot land fails the test with the reason given by the input layer. The
        // step after it lets the systems react before the test looks.
        EXPECT_TRUE(Engine::PointerInput::ClickPath(kButton, &reason)) << reason;
        loop.Step(kStep);
    }

    // Owns the sprites that the library points to; its order is shooting, editing, flash.
    std::vector<std::shared_ptr<Engine::Sprite>> sprites;
    std::shared_ptr<DataContentMaking> content;
    SceneObject* player = nullptr;
    std::vector<std::string> heard;
    std::vector<std::shared_ptr<IGameVideo>> edited;
};

TEST_F(UIInteractionSystemTest, StaffOffersAShootWhenNoVideoWaits) {
    Staff("Operator", {0, 0, 5});
    loop.Step(kStep);
    WalkTo(player, 5);
    EXPECT_EQ(Panel(), "sprite120: Shoot a video");
    Click();
    // The mode change must come before the menu state, and nothing else may be sent.
    EXPECT_EQ(heard, (std::vector<std::string>{"mode 1", "menu 8192"}));
    // Walking on to 10 leaves the staff's box around 5, which must take the panel away.
    WalkTo(player, 10);
    EXPECT_EQ(Panel(), "");
}

TEST_F(UIInteractionSystemTest, StaffShowsTheCardWhenShotVideosWaitAndItsButtonDoesNothing) {
    content->ShootedVideosPull = {Video(1)};
    Staff("Operator", {0, 0, 5});
    loop.Step(kStep);
    WalkTo(player, 5);
    EXPECT_EQ(Panel(), "sprite123: Take the card");
    Click();
    // With a card waiting, neither a mode nor a menu event may be sent, and the panel stays as it
    // was.
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Panel(), "sprite123: Take the card");
}

TEST_F(UIInteractionSystemTest, EquipmentHandsTheWaitingVideosToEditingAndOffersNothingWithoutThem) {
    Equipment("Computers1", {0, 0, 5});
    loop.Step(kStep);
    WalkTo(player, 5);
    EXPECT_EQ(Panel(), "");
    // The player steps out before the videos are added, so the next approach is a new entry that
    // reads the filled list.
    WalkTo(player, 10);

    // A separate copy is kept for the comparison, so the check still holds if the list in the data
    // is emptied when the videos are handed over.
    const auto pull = std::vector<std::shared_ptr<IGameVideo>>{Video(1), Video(2)};
    content->ShootedVideosPull = pull;
    WalkTo(player, 5);
    EXPECT_EQ(Panel(), "sprite121: Edit the video");
    Click();
    // Compares pointers and order: the event must carry the very same video objects.
    EXPECT_EQ(edited, pull);
    EXPECT_EQ(Panel(), "");
}

}  // namespace
