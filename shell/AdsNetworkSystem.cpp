/*
 * Connects the SDK's banner, interstitial and rewarded video to the game's global events and to
 * the shared DataAds flags. Requests come in as events, pass their gates, park their callbacks and
 * show an advert; the SDK's reports come back through Guarded handlers, which update the flags,
 * run or drop the callbacks and load the next advert. Handlers are attached before each LoadAd, so
 * an early report is not missed. OnAwake has to run before OnStart, because without DataAds the
 * SDK is not started.
 */
#include "shell/AdsNetworkSystem.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "framework/storage/Storage.h"
#include "shell/AudioEvents.h"
#include "tutorial/model/TutorialExtensions.h"

namespace Boltwick::Ads {

using Engine::Services::AdError;
using Engine::Services::AdPosition;
using Engine::Services::AdSize;
using Engine::Services::BannerView;
using Engine::Services::InterstitialAd;
using Engine::Services::MobileAds;
using Engine::Services::RewardedAd;
using Framework::Data::Storage;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Extensions::FrameworkExtensions;
using Tutorial::TutorialExtensions;

void AdsNetworkSystem::OnAwake() {
    auto* data = Core::Get<DataAds>();
    // Locking the weak pointer turns the raw result into shared ownership, so DataAds stays alive
    // as long as this system holds it.
    _dataAds = data != nullptr ? data->weak_from_this().lock() : nullptr;
    if (!_dataAds) Engine::Log::Error("[Ads] the scene has no DataAds: no adverts in this scene");
    // With nothing stored the count starts at 0, so a first run waits the full AdsDelay before an
    // interstitial.
    _delayTime = Storage::LoadFloat(AdsDelayKey, 0.0f);
}

void AdsNetworkSystem::OnStart() {
    _adsId = Engine::Application::Setting(InterstitialUnitSetting);
    _rewardAdsId = Engine::Application::Setting(RewardedUnitSetting);
    _bannerAdsId = Engine::Application::Setting(BannerUnitSetting);
    if (!_dataAds) return;
    if (!_dataAds->IsDisabled) {
        auto banner = BannerView::Create(_bannerAdsId, AdSize::Banner, AdPosition::Bottom);
        _dataAds->BannerView = banner;
        banner->OnAdLoaded.Add(Guarded(&AdsNetworkSystem::BannerViewOnOnAdLoaded));
        banner->LoadAd(CreateRequest());
    }
    // Started even when adverts are off, because rewarded videos are still offered then.
    MobileAds::Initialize(Guarded(&AdsNetworkSystem::OnInitialized));
}

void AdsNetworkSystem::Tick() {
    if (!_dataAds) return;
    const float frame = Engine::Time::UnscaledDeltaTime();
    // The timer is tested before the frame is added and the overshoot is dropped. With 0.4 s
    // frames it reaches 1.2 on the third tick; the fourth resets it to 0, reads the SDK and leaves
    // it at 0.4.
    if (_adsReadyRequestTime >= ReadyRequestPeriod) {
        _adsReadyRequestTime = 0.0f;
        _dataAds->IsReady.SetValue(IsInterstitialLoaded());
    }
    _adsReadyRequestTime += frame;
    // Counting stops once the delay is reached, so the saved value passes 90 by less than one
    // frame.
    if (_delayTime < AdsDelay) _delayTime += frame;
}

void AdsNetworkSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<ShowRewardAdsEvent>(this);
    EventsExtensions::ListenGlobalEvent<Halcyra::ShowInterstitialAdsEvent>(this);
    EventsExtensions::ListenGlobalEvent<SetAdsDisabledEvent>(this);
}

void AdsNetworkSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<ShowRewardAdsEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Halcyra::ShowInterstitialAdsEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<SetAdsDisabledEvent>(this);
}

void AdsNetworkSystem::Dispose() {
    SystemBase::Dispose();
    // Set before Destroy, so a report raised by the destruction is already ignored by Guarded and
    // cannot reset the delay or load a new interstitial.
    _isDisposed = true;
    if (_interstitial && !_interstitial->IsDestroyed()) _interstitial->Destroy();
    // Saving 40 here leaves 50 s to wait after the next load of the value.
    Storage::SaveFloat(AdsDelayKey, _delayTime);
}

void AdsNetworkSystem::handleCallback(ShowRewardAdsEvent arguments) {
    if (!_dataAds) return;
    // Rewarded videos are offered with adverts off and during the tutorial too.
    AddCallbacks(std::move(arguments.SuccesCallback), std::move(arguments.CancelCallback));
    ShowRewardedAd();
}

void AdsNetworkSystem::handleCallback(Halcyra::ShowInterstitialAdsEvent arguments) {
    // A request refused by these gates is forgotten together with its callbacks; only one that
    // passes them is queued.
    if (!_dataAds || _dataAds->IsDisabled || !TutorialExtensions::IsTutorialDone()) return;
    if (_delayTime < AdsDelay || Engine::Time::TimeSinceStart() < MinTimeSinceStart) return;
    AddCallbacks(std::move(arguments.SuccesCallback), std::move(arguments.CancelCallback));
    ShowAd();
}

// False is not acted on here: this system makes a banner only in OnStart.
void AdsNetworkSystem::handleCallback(SetAdsDisabledEvent arguments) {
    // AdsAvailabilitySystem, registered first, has destroyed the banner already: nothing to hide.
    if (arguments.Value && IsBannerAlive()) _dataAds->BannerView->Hide();
}

// Must be called once the system is owned by a shared_ptr; otherwise the weak pointer is empty and
// the returned callback does nothing.
std::function<void()> AdsNetworkSystem::Guarded(Handler handler) {
    return [weak = weak_from_this(), this, handler] {
        // The locked pointer is held until the handler returns, which keeps the captured this
        // valid even if the last other owner lets go meanwhile.
        const auto self = weak.lock();
        if (!self || _isDisposed) return;
        (this->*handler)();
    };
}

bool AdsNetworkSystem::IsInterstitialLoaded() const {
    return _interstitial && !_interstitial->IsDestroyed() && _interstitial->IsLoaded();
}

bool AdsNetworkSystem::IsBannerAlive() const {
    return _dataAds && _dataAds->BannerView && !_dataAds->BannerView->IsDestroyed();
}

// Reached only when OnStart found DataAds. Loads asked for by requests check it as well, so the
// SDK handlers below use _dataAds without a null check.
void AdsNetworkSystem::OnInitialized() {
    LoadInterstitial();
    LoadRewardedAd();
}

void AdsNetworkSystem::LoadInterstitial() {
    // The previous interstitial is destroyed before its pointer is replaced; the IsDestroyed test
    // keeps it from being destroyed twice.
    if (_interstitial && !_interstitial->IsDestroyed()) _interstitial->Destroy();
    _interstitial = InterstitialAd::Create(_adsId);
    _interstitial->OnAdLoaded.Add(Guarded(&AdsNetworkSystem::InterstitialOnAdLoaded));
    _interstitial->OnAdOpening.Add(Guarded(&AdsNetworkSystem::InterstitialOnAdOpening));
    _interstitial->OnAdClosed.Add(Guarded(&AdsNetworkSystem::InterstitialOnAdClosed));
    // This report carries an error, while Guarded makes callbacks without arguments, so the lambda
    // drops the error and forwards the call.
    _interstitial->OnAdFailedToLoad.Add(
        [failed = Guarded(&AdsNetworkSystem::InterstitialOnAdFailedToLoad)](const AdError&) { failed(); });
    _interstitial->LoadAd(CreateRequest());
}

void AdsNetworkSystem::LoadRewardedAd() {
    // The previous video is dropped, not destroyed: a rewarded video has no destroy.
    _rewarded = RewardedAd::Create(_rewardAdsId);
    _rewarded->OnAdLoaded.Add(Guarded(&AdsNetworkSystem::RewardedOnOnAdLoaded));
    _rewarded->OnAdOpening.Add(Guarded(&AdsNetworkSystem::RewardedOnOnAdOpening));
    _rewarded->OnAdClosed.Add(Guarded(&AdsNetworkSystem::RewardedOnOnAdClosed));
    _rewarded->OnUserEarnedReward.Add(Guarded(&AdsNetworkSystem::RewardedOnOnUserEarnedReward));
    _rewarded->LoadAd(CreateRequest());
}

void AdsNetworkSystem::ShowAd() {
    if (_dataAds->IsDisabled || !TutorialExtensions::IsTutorialDone()) return;
    if (!IsInterstitialLoaded()) {
        // The callbacks stay queued for the next outcome.
        LoadInterstitial();
        return;
    }
    // Cleared before Show, so IsReady does not offer this interstitial again while it is opening.
    _dataAds->IsReady.SetValue(false);
    _interstitial->Show();
}

void AdsNetworkSystem::ShowRewardedAd() {
    if (_rewarded && _rewarded->IsLoaded())
        _rewarded->Show();
    else
        LoadRewardedAd();
}

void AdsNetworkSystem::AddCallbacks(std::function<void()> success, std::function<void()> cancel) {
    // Empty functions are left out because calling an empty std::function throws; the lists hold
    // only callable entries.
    if (success) _successListeners.push_back(std::move(success));
    if (cancel) _canceledListeners.push_back(std::move(cancel));
}

void AdsNetworkSystem::ClearCallbacks() {
    _successListeners.clear();
    _canceledListeners.clear();
}

void AdsNetworkSystem::RunSuccessCallbacks() {
    // Taken out first: a callback that asks for another advert adds to fresh lists.
    std::vector<std::function<void()>> success = std::exchange(_successListeners, {});
    // The success list is empty by now, so what this drops is the cancel callbacks.
    ClearCallbacks();
    // Each callback has its own try block: one that throws a standard exception is logged and the
    // ones after it still run.
    for (const auto& callback : success) {
        try {
            callback();
        } catch (const std::exception& e) {
            Engine::Log::Exception(std::string("[Ads] an advert's success callback failed: ") + e.what());
        }
    }
}

void AdsNetworkSystem::SendAudioMute(bool value) {
    EventsExtensions::SendGlobalEvent(this, Audio::AudioMuteEvent{value});
}

void AdsNetworkSystem::BannerViewOnOnAdLoaded() {
    // Adverts may have been turned off while the banner was loading; it is then left unshown.
    if (!_dataAds->IsDisabled && IsBannerAlive()) _dataAds->BannerView->Show();
}

void AdsNetworkSystem::InterstitialOnAdLoaded() {
    _dataAds->IsReady.SetValue(true);
}

void AdsNetworkSystem::InterstitialOnAdOpening() {
    _dataAds->IsReady.SetValue(false);
    SendAudioMute(true);
}

void AdsNetworkSystem::InterstitialOnAdClosed() {
    // Reset before the callbacks run, so one that asks for another interstitial meets a delay of
    // 0, below 90, and is refused instead of chaining adverts.
    _delayTime = 0.0f;
    RunSuccessCallbacks();
    LoadInterstitial();
    SendAudioMute(false);
}

// Every failure is announced before the retry is scheduled. The retry is wrapped in Guarded too,
// so a scene that ends within the delay starts no new load.
void AdsNetworkSystem::InterstitialOnAdFailedToLoad() {
    EventsExtensions::SendGlobalEvent(this, AdsFailedToLoadEvent{});
    // Retried on game time, without limit.
    FrameworkExtensions::DoActionWithDelay(this, Guarded(&AdsNetworkSystem::LoadInterstitial), RetryDelay,
                                           false);
}

void AdsNetworkSystem::RewardedOnOnAdLoaded() {
    _dataAds->IsRewardReady.SetValue(true);
    EventsExtensions::SendGlobalEvent(this, RewardedVideoLoadedEvent{});
}

void AdsNetworkSystem::RewardedOnOnAdOpening() {
    _dataAds->IsRewardReady.SetValue(false);
    SendAudioMute(true);
}

// Callbacks run only if the reward report comes before the close. Whatever is still queued is
// dropped here, including callbacks of an interstitial request that was waiting for a load.
void AdsNetworkSystem::RewardedOnOnAdClosed() {
    ClearCallbacks();
    LoadRewardedAd();
    SendAudioMute(false);
}

// Only the callbacks run here; the next video is loaded when this one closes.
void AdsNetworkSystem::RewardedOnOnUserEarnedReward() {
    RunSuccessCallbacks();
}

}  // namespace Boltwick::Ads
