// The garage's two modes: requests and garage loads against the objects switched and the menu
// states asked for, the UI canvas following the mode over stepped frames, and the mode buttons
// clicked as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "garage/ChangeGarageModeHelper.h"
#include "garage/ChangeGarageModeSystem.h"
#include "garage/UICanvasRenderModeSystem.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/GarageTestSupport.h"
#include "shell/MenuState.h"
#include "testing/SteppedLoop.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/AUIManager.h"
#include "ui_framework/layers/UISetup.h"

namespace {

using Boltwick::Garage::ChangeGarageModeEvent;
using Boltwick::Garage::DataGarageMode;
using Boltwick::Garage::GarageMode;
using Boltwick::Garage::GarageSpawnedEvent;
using Boltwick::Menu::MenuStates;
using Boltwick::Menu::SetMenuStateEvent;
using Engine::SceneObject;

// Builds a small scene with the two objects the mode switches, the UI systems that follow it and a
// listener that records the menu states asked for. Each test sends events or clicks and then
// compares Shown with the recorded states.
class ChangeGarageModeSystemTest : public ::testing::Test {
protected:
    static constexpr int kScene = 2;

    void SetUp() override {
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        FrameworkTesting::StarterScene scene;
        // The objects must be created before the data callback runs, because that callback stores
        // pointers to them in the mode data.
        scene.Build = [this](SceneObject&) {
            walk = SceneObject::Create("WalkMode");
            camera = SceneObject::Create("MenuCamera");
        };
        scene.Data = [this](Halcyra::Core& core) {
            auto mode = core.Add<DataGarageMode>();
            mode->WalkModeObject = walk.Get();
            mode->MenuCamera = camera.Get();
            core.Add<Boltwick::UI::DataUISetup>()->Value = std::make_shared<Halcyra::UI::UISetup>();
            core.Add<Boltwick::UI::DataUIManager>();
        };
        scene.Systems = [this](Halcyra::Core& core) {
            core.Add<Boltwick::UI::UIControllerSystem>();
            core.Add<Boltwick::UI::UICanvasRenderModeSystem>();
            auto listener = core.Add<GarageTesting::Listener<SetMenuStateEvent>>();
            listener->On<SetMenuStateEvent>([this](const SetMenuStateEvent& e) { states.push_back(e.Value); });
            // Added last because it switches to walking while it is being registered, and by then
            // the UI systems and the listener already exist.
            core.Add<Boltwick::Garage::Systems::ChangeGarageModeSystem>();
        };
        GarageTesting::LoadScene(kScene, scene);
        loop.Step();
    }

    // "walk" or "menu" by the objects switched on, and the mode stored.
    std::string Shown() const {
        const auto* mode = Halcyra::Core::Get<DataGarageMode>();
        // Exactly one of the two objects should be on. If they agree, the result is a text that
        // matches no expectation, so a half-finished switch fails in whichever test meets it.
        std::string objects = walk->ActiveSelf() == camera->ActiveSelf() ? "both or none"
                              : walk->ActiveSelf()                      ? "walk"
                                                                        : "menu";
        // Walk is the only value told apart. Any other stored mode reads as Menu, so this text
        // alone cannot show that the value 7 was rejected.
        return objects + (mode->GarageMode == GarageMode::Walk ? "/Walk" : "/Menu");
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Ref<SceneObject> walk;
    Engine::Ref<SceneObject> camera;
    std::vector<MenuStates> states;
};

TEST_F(ChangeGarageModeSystemTest, TheSceneStartsWalkingAndRequestsSwitchTheObjectsAndTheMenu) {
    // Woken while registering, the system walks at once.
    EXPECT_EQ(Shown(), "walk/Walk");
    // The cases share one scene and run in order, each starting where the last one ended. Asking
    // for the menu twice sends the state twice, while the value 7 comes in menu mode and must
    // leave the objects alone and send nothing.
    const struct {
        const char* name;
        GarageMode request;
        const char* shown;
        std::vector<MenuStates> sent;
    } cases[] = {
        {"menu", GarageMode::Menu, "menu/Menu", {MenuStates::Garage}},
        {"menu again", GarageMode::Menu, "menu/Menu", {MenuStates::Garage}},
        {"another value", static_cast<GarageMode>(7), "menu/Menu", {}},
        {"walk", GarageMode::Walk, "walk/Walk", {MenuStates::None}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        states.clear();
        GarageTesting::Send(ChangeGarageModeEvent{c.request});
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(states, c.sent);
    }
}

TEST_F(ChangeGarageModeSystemTest, OnlyTheFirstGarageLoadForcesWalking) {
    // Starting from the menu makes the forced walk visible, since the scene is already walking
    // after set-up. The states are cleared so that only the garage load's own request is compared.
    GarageTesting::Send(ChangeGarageModeEvent{GarageMode::Menu});
    states.clear();
    GarageTesting::Send(GarageSpawnedEvent{});
    EXPECT_EQ(Shown(), "walk/Walk");
    EXPECT_EQ(states, std::vector<MenuStates>{MenuStates::None});
    EXPECT_TRUE(Halcyra::Core::Get<DataGarageMode>()->IsInited);

    // With IsInited now set, a further garage load must leave the player's choice of the menu
    // alone and send no state.
    GarageTesting::Send(ChangeGarageModeEvent{GarageMode::Menu});
    states.clear();
    GarageTesting::Send(GarageSpawnedEvent{});
    EXPECT_EQ(Shown(), "menu/Menu");
    EXPECT_TRUE(states.empty());
}

TEST_F(ChangeGarageModeSystemTest, TheUICanvasFollowsTheModeAndIsRebuiltTwoSecondsLater) {
    Engine::Canvas* canvas = Halcyra::UI::AUIManagerBase::UICanvas();
    ASSERT_NE(canvas, nullptr);
    // A sorting order other than the usual start value lets the test see that the rebuild leaves
    // it unchanged.
    canvas->SetSortingOrder(5);
    loop.Step();
    const int before = canvas->RebuildRequests();

    GarageTesting::Send(ChangeGarageModeEvent{GarageMode::Menu});
    EXPECT_EQ(canvas->GetRenderMode(), Engine::RenderMode::ScreenSpaceCamera);
    // 119 frames of 1/60 make about 1.98 seconds, just short of the rebuild. Two more make about
    // 2.02, so the exact two-second mark is never relied on and rounding cannot decide the result.
    loop.Frames(119, 1.0f / 60);
    EXPECT_EQ(canvas->RebuildRequests(), before);
    loop.Frames(2, 1.0f / 60);
    EXPECT_EQ(canvas->RebuildRequests(), before + 1);
    EXPECT_EQ(canvas->SortingOrder(), 5);
    EXPECT_TRUE(canvas->Enabled());

    GarageTesting::Send(ChangeGarageModeEvent{GarageMode::Walk});
    EXPECT_EQ(canvas->GetRenderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    // Any other mode goes through the camera too.
    GarageTesting::Send(ChangeGarageModeEvent{static_cast<GarageMode>(7)});
    EXPECT_EQ(canvas->GetRenderMode(), Engine::RenderMode::ScreenSpaceCamera);
}

TEST_F(ChangeGarageModeSystemTest, TheModeButtonsSwitchTheModeWhenClicked) {
    SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    Engine::RectTransform* root = Engine::CreateUIObject("ModeButtons");
    root->gameObject()->AddComponent<Engine::Canvas>();
    root->gameObject()->AddComponent<Engine::GraphicRaycaster>();
    auto button = [root](const char* name, float x, GarageMode mode) {
        Engine::RectTransform* rect = Engine::CreateUIObject(name, root);
        // The centres are 600 apart and each button is 200 wide, so they cannot overlap and a
        // click reaches only the one it is meant for.
        rect->SetAnchoredPosition({x, 0});
        rect->SetSizeDelta({200, 100});
        // The image gives the raycaster something to hit. A button without a graphic could not be
        // found by a pointer click.
        rect->gameObject()->AddComponent<Engine::Image>();
        auto* helper = rect->gameObject()->AddComponent<Boltwick::Garage::ChangeGarageModeHelper>();
        helper->ChangeView = rect->gameObject()->AddComponent<Engine::Button>();
        helper->mode = mode;
    };
    button("MenuButton", -300, GarageMode::Menu);
    button("WalkButton", 300, GarageMode::Walk);
    // One frame lets the new helpers start and connect to their buttons before the first click.
    loop.Step();
    std::string reason;
    ASSERT_TRUE(Engine::PointerInput::ClickPath("ModeButtons/MenuButton", &reason)) << reason;
    EXPECT_EQ(Shown(), "menu/Menu");
    ASSERT_TRUE(Engine::PointerInput::ClickPath("ModeButtons/WalkButton", &reason)) << reason;
    EXPECT_EQ(Shown(), "walk/Walk");
}

}  // namespace
