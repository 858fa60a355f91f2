#pragma once
// The headless ads SDK, driven by tests. Every call and report is recorded ("ads" in
// ServiceLog, named "<format>.<call>" with the advert's serial as ad=N). A load ends in the call
// that starts it unless a test holds it (Pending); a show opens at once and, as the test chose,
// earns the reward and closes at once or stays open until the test ends it. Every report reaches
// the handle at a later update tick. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/Ads.h"

namespace Engine::Services {

enum class AdLoadOutcome { Loaded, Failed, Pending };
// What happens after a show opened the advert; an interstitial earns no reward, so it just closes.
enum class AdShowOutcome { EarnRewardAndClose, CloseWithoutReward, StayOpen };
enum class AdvertState { Created, Loading, Loaded, Failed, Showing, Closed, Destroyed };

// A live advert (one whose handle someone still holds) as the stand-in sees it.
struct AdvertView {
    AdvertSetup Setup;
    AdvertState State = AdvertState::Created;
    // Banners: shown and not hidden since.
    bool Visible = false;
};

class AdsStandIn {
public:
    // The outcomes of the next loads of that format, in order; then the default (Loaded at first).
    static void QueueLoadOutcomes(AdFormat format, std::vector<AdLoadOutcome> outcomes);
    static void SetDefaultLoadOutcome(AdFormat format, AdLoadOutcome outcome);
    // The same for shows (the default: EarnRewardAndClose).
    static void QueueShowOutcomes(AdFormat format, std::vector<AdShowOutcome> outcomes);
    static void SetDefaultShowOutcome(AdFormat format, AdShowOutcome outcome);

    // Ends the oldest held load of a live advert of the format; false when none is held.
    static bool FinishPendingLoad(AdFormat format, bool loaded);
    // The showing rewarded video earns its reward; false when none shows.
    static bool EarnReward();
    // The advert showing full screen closes; false when none shows.
    static bool CloseShowing();

    // Live adverts in creation order.
    static std::vector<AdvertView> Adverts();
};

}  // namespace Engine::Services
