#pragma once
// Applies SetAdsDisabledEvent to DataAds: the menu registers it before the save-load and network
// systems, so they see the new value. Switching adverts off destroys the banner (BannerView still
// names it); switching them on brings the banner back only with the next scene start.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AdsEvents.h"
#include "shell/DataAds.h"

namespace Boltwick::Ads {

class AdsAvailabilitySystem : public Halcyra::Managers::SystemBase,
                              public Halcyra::IAwake,
                              public Halcyra::IListen<SetAdsDisabledEvent> {
public:
    // Takes the scene's DataAds; without it the event changes nothing.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(SetAdsDisabledEvent arguments) override;

private:
    std::shared_ptr<DataAds> _dataAds;
};

}  // namespace Boltwick::Ads
