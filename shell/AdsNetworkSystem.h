#pragma once
// Drives the phone's ads SDK and paces the adverts.
//
// At the scene start it makes the banner (unless adverts are off), starts the SDK and, once the
// SDK is up, loads an interstitial and a rewarded video. An interstitial request is shown only
// when adverts are on, the tutorial is done, 90 s of unscaled frame time have passed since the
// last interstitial closed (kept across runs as "adsDelay", saved when the scene ends) and 30 s of
// game time have passed since the app started; a rewarded request is always served. A request
// that finds nothing loaded shows nothing and starts a load, and its callbacks wait.
//
// Both advert kinds share one list of success callbacks: a rewarded request that found no video
// runs with the next success of either kind (an interstitial closing or a reward earned). The
// lists are taken out and emptied before the callbacks run, so a request made inside a callback
// waits for the next outcome. Cancel callbacks are kept and dropped, never called.
//
// The SDK's reports reach this system on the main loop; once the scene has ended they change
// nothing. Sends AudioMuteEvent true when a full-screen advert opens and false when it closes.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/Ads.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/events/IListen.h"
#include "shell/AdsEvents.h"
#include "shell/DataAds.h"

namespace Boltwick::Ads {

class AdsNetworkSystem : public Halcyra::Managers::SystemBase,
                         public Halcyra::IAwake,
                         public Halcyra::IStart,
                         public Halcyra::ITick,
                         public Halcyra::IListen<ShowRewardAdsEvent>,
                         public Halcyra::IListen<Halcyra::ShowInterstitialAdsEvent>,
                         public Halcyra::IListen<SetAdsDisabledEvent> {
public:
    static constexpr const char* AdsDelayKey = "adsDelay";
    // Seconds of unscaled frame time between the close of one interstitial and the next.
    static constexpr float AdsDelay = 90.0f;
    // Seconds of game time since the app started before the first interstitial.
    static constexpr double MinTimeSinceStart = 30.0;
    // How often IsReady is read again from the SDK, in unscaled seconds.
    static constexpr float ReadyRequestPeriod = 1.0f;
    // Seconds of game time before a failed interstitial load is tried again.
    static constexpr float RetryDelay = 3.0f;
    // The settings naming the ad units.
    static constexpr const char* BannerUnitSetting = "ads_banner_unit";
    static constexpr const char* InterstitialUnitSetting = "ads_interstitial_unit";
    static constexpr const char* RewardedUnitSetting = "ads_rewarded_unit";

    // Takes the scene's DataAds (without it the system stays idle) and the saved delay.
    void OnAwake() override;
    // Reads the ad units, makes the banner unless adverts are off, starts the SDK.
    void OnStart() override;
    void Tick() override;
    void Activate() override;
    void Deactivate() override;
    // Stops listening, destroys the interstitial and saves the delay. The banner stays.
    void Dispose() override;

    void handleCallback(ShowRewardAdsEvent arguments) override;
    void handleCallback(Halcyra::ShowInterstitialAdsEvent arguments) override;
    // True hides the banner unless it is gone already.
    void handleCallback(SetAdsDisabledEvent arguments) override;

    // The empty request every load takes.
    static Engine::Services::AdRequest CreateRequest() { return {}; }

private:
    using Handler = void (AdsNetworkSystem::*)();

    // The handler as an SDK callback: nothing once the system is gone or the scene has ended.
    std::function<void()> Guarded(Handler handler);
    bool IsInterstitialLoaded() const;
    bool IsBannerAlive() const;

    void OnInitialized();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowAd();
    void ShowRewardedAd();
    void AddCallbacks(std::function<void()> success, std::function<void()> cancel);
    void ClearCallbacks();
    // Empties both lists, then runs the success callbacks that were in them, in order.
    void RunSuccessCallbacks();
    void SendAudioMute(bool value);

    void BannerViewOnOnAdLoaded();
    void InterstitialOnAdLoaded();
    void InterstitialOnAdOpening();
    void InterstitialOnAdClosed();
    void InterstitialOnAdFailedToLoad();
    void RewardedOnOnAdLoaded();
    void RewardedOnOnAdOpening();
    void RewardedOnOnAdClosed();
    void RewardedOnOnUserEarnedReward();

    std::shared_ptr<Engine::Services::InterstitialAd> _interstitial;
    std::shared_ptr<Engine::Services::RewardedAd> _rewarded;
    std::shared_ptr<DataAds> _dataAds;
    std::string _adsId;
    std::string _rewardAdsId;
    std::string _bannerAdsId;
    std::vector<std::function<void()>> _successListeners;
    std::vector<std::function<void()>> _canceledListeners;
    float _delayTime = 0.0f;
    float _adsReadyRequestTime = 0.0f;
    bool _isDisposed = false;
};

}  // namespace Boltwick::Ads
