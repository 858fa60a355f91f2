/*
 * Gives a test both ends of the ads' event traffic: helpers that send what a player would cause,
 * and a listener and a log counter that show what came of it. A test takes MenuScene or RaceScene,
 * loads it itself, then drives it with global events such as OpenScreen or AskForReward. The
 * outcome is read from Probe, from Ads or through Count. The helpers keep no state of their own:
 * Ads and Probe look their object up in Core on each call, so both need a loaded scene that holds
 * it.
 */
#pragma once
// Scenes for the adverts' tests: the menu's share of the ads (DataAds first, then the four ads
// systems in the menu's order), or a race scene's (DataAds and AdsNetworkSystem only), with a
// probe that hears what the audio glue and the currency bar would hear. Helpers read what the ads
// stand-in was asked.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Application.h"
#include "engine/services/Services.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/storage/Storage.h"
#include "framework/testing/StarterScene.h"
#include "shell/AdsAvailabilitySystem.h"
#include "shell/AdsEvents.h"
#include "shell/AdsInvokationUISystem.h"
#include "shell/AdsNetworkSystem.h"
#include "shell/AdsSaveLoadSystem.h"
#include "shell/AudioEvents.h"
#include "shell/DataAds.h"
#include "ui_framework/glue/UIEvents.h"

namespace AdsTesting {

using Halcyra::Extensions::EventsExtensions;

constexpr int kMenuScene = 2;
constexpr int kRaceScene = 11;

class AdsProbe : public Halcyra::Managers::SystemBase,
                 public Halcyra::IListen<Boltwick::Audio::AudioMuteEvent>,
                 public Halcyra::IListen<Boltwick::Ads::AdsFailedToLoadEvent>,
                 public Halcyra::IListen<Boltwick::Ads::RewardedVideoLoadedEvent> {
public:
    // Subscriptions are made with a raw this, so each one here has its counterpart in Deactivate.
    // A new IListen base needs a line in both, or the probe either hears nothing or stays
    // subscribed after its scene.
    void Activate() override {
        EventsExtensions::ListenGlobalEvent<Boltwick::Audio::AudioMuteEvent>(this);
        EventsExtensions::ListenGlobalEvent<Boltwick::Ads::AdsFailedToLoadEvent>(this);
        EventsExtensions::ListenGlobalEvent<Boltwick::Ads::RewardedVideoLoadedEvent>(this);
    }
    void Deactivate() override {
        EventsExtensions::UnlistenGlobalEvent<Boltwick::Audio::AudioMuteEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<Boltwick::Ads::AdsFailedToLoadEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<Boltwick::Ads::RewardedVideoLoadedEvent>(this);
    }
    void handleCallback(Boltwick::Audio::AudioMuteEvent arguments) override {
        Mutes.push_back(arguments.Value);
    }
    void handleCallback(Boltwick::Ads::AdsFailedToLoadEvent) override { ++Failures; }
    void handleCallback(Boltwick::Ads::RewardedVideoLoadedEvent) override { ++RewardedLoads; }

    // Values are kept in the order they arrive, so a mute followed by an unmute reads {true,
    // false}, and a doubled mute shows as two entries.
    std::vector<bool> Mutes;
    int Failures = 0;
    int RewardedLoads = 0;
};

inline FrameworkTesting::StarterScene MenuScene() {
    FrameworkTesting::StarterScene scene;
    scene.Name = "Menu";
    scene.Data = [](Halcyra::Core& core) { core.Add<Boltwick::Ads::DataAds>(); };
    scene.Systems = [](Halcyra::Core& core) {
        core.Add<Boltwick::Ads::AdsAvailabilitySystem>();
        core.Add<Boltwick::Ads::AdsSaveLoadSystem>();
        core.Add<Boltwick::Ads::AdsNetworkSystem>();
        core.Add<Boltwick::Ads::AdsInvokationUISystem>();
        core.Add<AdsProbe>();
    };
    return scene;
}

inline FrameworkTesting::StarterScene RaceScene() {
    FrameworkTesting::StarterScene scene;
    scene.Name = "Race";
    scene.Data = [](Halcyra::Core& core) { core.Add<Boltwick::Ads::DataAds>(); };
    scene.Systems = [](Halcyra::Core& core) {
        core.Add<Boltwick::Ads::AdsNetworkSystem>();
        core.Add<AdsProbe>();
    };
    return scene;
}

// The three unit strings differ, so a mix-up between the kinds of advert can be seen.
inline void SetAdUnits() {
    Engine::Application::SetSetting("ads_banner_unit", "unit-banner");
    Engine::Application::SetSetting("ads_interstitial_unit", "unit-interstitial");
    Engine::Application::SetSetting("ads_rewarded_unit", "unit-rewarded");
}

// What a returning player's device holds.
inline void StorePreferences(float adsDelay, bool tutorialDone, bool adsDisabled) {
    // All three keys are written on each call, so a test interested in one still decides the other
    // two.
    Framework::Data::Storage::SaveFloat("adsDelay", adsDelay);
    Framework::Data::Storage::SaveBool("IsTutorialDone", tutorialDone);
    Framework::Data::Storage::SaveBool("IsAdsDisabled", adsDisabled);
}

// How many times the ads stand-in recorded this call or event ("interstitial.opening").
inline int Count(const std::string& name) {
    int n = 0;
    // Names are compared whole: "interstitial" does not count "interstitial.opening". The count
    // covers all the calls the log holds for "ads", so the effect of one step is the difference
    // between two counts.
    for (const auto& call : Engine::Services::ServiceLog::Calls("ads"))
        if (call.Name == name) ++n;
    return n;
}

inline Boltwick::Ads::DataAds& Ads() {
    return *Halcyra::Core::Get<Boltwick::Ads::DataAds>();
}

inline AdsProbe& Probe() {
    return *Halcyra::Core::Get<AdsProbe>();
}

// The player opens a screen.
inline void OpenScreen() {
    EventsExtensions::SendGlobalEvent(nullptr, Boltwick::UI::ShowWindowEvent{5, nullptr, false});
}

// The player presses a rewarded-video button.
inline void AskForReward(std::function<void()> success, std::function<void()> cancel = nullptr) {
    EventsExtensions::SendGlobalEvent(
        nullptr, Boltwick::Ads::ShowRewardAdsEvent{std::move(success), std::move(cancel)});
}

// Only sends the event; unlike StorePreferences it writes nothing to the storage itself.
inline void SetAdsDisabled(bool value) {
    EventsExtensions::SendGlobalEvent(nullptr, Boltwick::Ads::SetAdsDisabledEvent{value});
}

}  // namespace AdsTesting
