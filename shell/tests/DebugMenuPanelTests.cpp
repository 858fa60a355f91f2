// The debug menu panel of a developer build, shown by id and clicked by path: its three shortcuts,
// and the advert button following whether an interstitial is loaded.
#include <gtest/gtest.h>

#include <string>

#include "DeveloperToolsTestScene.h"
#include "career/model/ExperienceData.h"
#include "engine/core/Scene.h"
#include "framework/events/FrameworkEvents.h"
#include "shell/DataAds.h"
#include "shell/DebugMenuPanel.h"
#include "shell/SaveEvents.h"

namespace {

using Boltwick::Ads::DataAds;
using Boltwick::Career::AddExperienceEvent;
using Boltwick::Game::UI::Debugging::DebugMenuPanel;
using Boltwick::Save::InactivityDayEvent;
using DeveloperToolsTesting::Heard;
using Halcyra::Core;
using Halcyra::ShowInterstitialAdsEvent;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

// Starts a developer scene with recorders for the panel's three events, opens the panel by its id
// and then presses its buttons through the pointer input, by scene path. Show comes first in both
// tests: it loads the scene whose core holds the recorders and the advert data read afterwards.
// The advert data is added on request, so one test sees the panel without it while the other flips
// its ready flag and watches the button follow.
const std::string kPanel = "UICanvas/Panels/Important/DebugMenuPanel/";

class DebugMenuPanelTest : public DeveloperToolsTesting::DeveloperToolsScene {
protected:
    void Show(bool withAds) {
        StartScene(
            true,
            [withAds](Core& core) {
                if (withAds) core.Add<DataAds>();
            },
            [](Core& core) {
                core.Add<Heard<InactivityDayEvent>>();
                core.Add<Heard<ShowInterstitialAdsEvent>>();
                core.Add<Heard<AddExperienceEvent>>();
            });
        UIExtensions::ShowScreen(this, UIIDs::DebugMenuWindow);
        loop.Step();
    }
    static bool AdsButtonEnabled() {
        return Engine::Find::FirstOfType<DebugMenuPanel>()->adsButton->IsInteractable();
    }
};

TEST_F(DebugMenuPanelTest, TheButtonsSendADayAwayAnAdvertAndAHundredExperience) {
    // With no DataAds in the core the advert button stays clickable; the second click below
    // depends on that.
    Show(false);
    EXPECT_EQ(Visible(), "A day away | Show an advert | +100 experience");
    Click(kPanel + "InactivityDayButton");
    Click(kPanel + "AdsButton");
    Click(kPanel + "AddExperienceButton");
    const auto& days = Core::Get<Heard<InactivityDayEvent>>()->Events;
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0].Days, 1);
    const auto& ads = Core::Get<Heard<ShowInterstitialAdsEvent>>()->Events;
    ASSERT_EQ(ads.size(), 1u);
    // Both callbacks are empty: the shortcut requests the advert and waits for no result.
    EXPECT_FALSE(ads[0].SuccesCallback);
    EXPECT_FALSE(ads[0].CancelCallback);
    const auto& experience = Core::Get<Heard<AddExperienceEvent>>()->Events;
    ASSERT_EQ(experience.size(), 1u);
    EXPECT_EQ(experience[0].Value, 100.0f);
}

TEST_F(DebugMenuPanelTest, TheAdvertButtonIsUsableExactlyWhileAnInterstitialIsLoaded) {
    Show(true);
    auto* ads = Core::Get<DataAds>();
    EXPECT_FALSE(AdsButtonEnabled());
    std::string reason;
    // Calls ClickPath itself because the Click helper expects success and would fail the test on a
    // refused click.
    EXPECT_FALSE(Engine::PointerInput::ClickPath(kPanel + "AdsButton", &reason));
    // No frame is stepped between the change and the check, so the button has to follow the value
    // within the SetValue call.
    ads->IsReady.SetValue(true);
    EXPECT_TRUE(AdsButtonEnabled());
    Click(kPanel + "AdsButton");
    // One event, not two: the click refused while the flag was false sent nothing.
    EXPECT_EQ(Core::Get<Heard<ShowInterstitialAdsEvent>>()->Events.size(), 1u);
    ads->IsReady.SetValue(false);
    EXPECT_FALSE(AdsButtonEnabled());
}

}  // namespace
