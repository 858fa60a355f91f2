// The rewarded-video button as the player sees it: pressable exactly while a video is loaded.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/services/AdsStandIn.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITextView.h"
#include "framework/testing/StarterScene.h"
#include "shell/RewardButton.h"
#include "shell/tests/AdsTestScene.h"
#include "shell/tests/SaveTestScene.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using namespace AdsTesting;
using Boltwick::Ads::UI::RewardButton;
using Engine::Services::AdFormat;
using Engine::Services::AdLoadOutcome;
using Engine::Services::AdShowOutcome;
using Engine::Services::AdsStandIn;

// Built from the object names given in BuildBar; ButtonState compares it with the path of each
// entry.
constexpr const char* kButtonPath = "UICanvas/Reward";

// A currency bar with the rewarded-video button.
void BuildBar(Engine::SceneObject&) {
    Engine::RectTransform* canvas = Engine::CreateUIObject("UICanvas");
    canvas->gameObject()->AddComponent<Engine::Canvas>();
    Engine::RectTransform* rect = Engine::CreateUIObject("Reward", canvas);
    rect->SetSizeDelta({200, 80});
    rect->gameObject()->AddComponent<Engine::Button>();
    Engine::RectTransform* label = Engine::CreateUIObject("Label", rect);
    label->SetSizeDelta({200, 80});
    label->gameObject()->AddComponent<Engine::Text>()->SetText("Watch");
    // The component sits on the same object as the Button whose pressable state it drives.
    rect->gameObject()->AddComponent<RewardButton>();
}

// The button's line in the text view: "enabled" or "disabled"; nothing when it is not shown.
std::optional<std::string> ButtonState() {
    // Kind, path and text must all match, so a button that is shown without its "Watch" label
    // counts as not found.
    for (const auto& entry : Engine::UITextView::Entries())
        if (entry.Kind == "button" && entry.Path == kButtonPath && entry.Text == "Watch") return entry.State;
    return std::nullopt;
}

RewardButton& TheRewardButton() {
    return *Engine::Find::FirstOfType<RewardButton>();
}

class RewardButtonTest : public ::testing::Test {
protected:
    // The ad units are set before a test loads its scene, so the ads there have them from the
    // start.
    void SetUp() override { SetAdUnits(); }
    // Ends the scenes while the stepped loop and the data folder still exist; members are
    // destroyed after TearDown.
    void TearDown() override { SaveTesting::EndScenes(); }

    Engine::Testing::TempDataFolder data;
    Engine::Testing::SteppedLoop loop;
};

// Follows one video through loading, showing and closing, then the loading of the next, with the
// button's state read after a frame at each stage.
TEST_F(RewardButtonTest, ThePlayerCanPressItExactlyWhileAVideoIsLoaded) {
    // Loads now wait until the test finishes them, which makes the time without a video
    // observable.
    AdsStandIn::SetDefaultLoadOutcome(AdFormat::Rewarded, AdLoadOutcome::Pending);
    auto scene = MenuScene();
    scene.Build = BuildBar;
    SaveTesting::Load(kMenuScene, scene);
    loop.Frames(3);
    EXPECT_EQ(ButtonState(), "disabled") << "no video yet";

    ASSERT_TRUE(AdsStandIn::FinishPendingLoad(AdFormat::Rewarded, true));
    loop.Step();
    EXPECT_EQ(ButtonState(), "enabled");

    // StayOpen keeps the video on screen until CloseShowing, so the state during the show can be
    // read.
    AdsStandIn::QueueShowOutcomes(AdFormat::Rewarded, {AdShowOutcome::StayOpen});
    AskForReward(nullptr);
    loop.Step();
    EXPECT_EQ(ButtonState(), "disabled") << "while the video is open";
    ASSERT_TRUE(AdsStandIn::CloseShowing());
    loop.Step();
    EXPECT_EQ(ButtonState(), "disabled") << "the next video is still loading";

    // While the button is switched off it follows nothing.
    TheRewardButton().SetEnabled(false);
    // The second video becomes ready while the component is off, and the button stays disabled.
    // Switching the component on again updates it at once, without a frame in between.
    ASSERT_TRUE(AdsStandIn::FinishPendingLoad(AdFormat::Rewarded, true));
    loop.Step();
    EXPECT_EQ(ButtonState(), "disabled");
    TheRewardButton().SetEnabled(true);
    EXPECT_EQ(ButtonState(), "enabled") << "enabled again, it takes the current value";
}

// With no ads to follow, the component must not disable the button: it keeps the enabled state it
// was built with, even after three frames.
TEST_F(RewardButtonTest, WithoutAdsInTheSceneTheButtonIsLeftAsItIs) {
    FrameworkTesting::StarterScene scene;
    scene.Build = BuildBar;
    SaveTesting::Load(kMenuScene, scene);
    loop.Frames(3);
    EXPECT_EQ(ButtonState(), "enabled");
}

}  // namespace
