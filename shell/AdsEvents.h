#pragma once
// The adverts' global events. The interstitial request, ShowInterstitialAdsEvent, is the
// framework's (framework/events/FrameworkEvents.h).
#include <functional>

namespace Boltwick::Ads {

// Asks for a rewarded video. SuccesCallback runs at most once: when the player has earned the
// reward (of this video, or of the next advert of either kind that succeeds when none was
// loaded); never when the video closes first. CancelCallback is kept and dropped, never called.
struct ShowRewardAdsEvent {
    std::function<void()> SuccesCallback;
    std::function<void()> CancelCallback;
};

// Switches adverts off (true) or on again (false); stored for later runs.
struct SetAdsDisabledEvent {
    bool Value = false;
};

// An interstitial failed to load; another load follows shortly.
struct AdsFailedToLoadEvent {};

// A rewarded video has loaded and can be shown.
struct RewardedVideoLoadedEvent {};

// A rewarded video was watched. Nothing sends it yet.
struct RewardedVideoShowedEvent {};

}  // namespace Boltwick::Ads
