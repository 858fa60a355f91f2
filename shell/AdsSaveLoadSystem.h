#pragma once
// Keeps DataAds.IsDisabled in the key-value store ("IsAdsDisabled"): read when the system is
// registered, before any scene start, so the banner decision sees it; written on every
// SetAdsDisabledEvent, after AdsAvailabilitySystem has applied the value.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AdsEvents.h"
#include "shell/DataAds.h"

namespace Boltwick::Ads {

class AdsSaveLoadSystem : public Halcyra::Managers::SystemBase,
                          public Halcyra::IAwake,
                          public Halcyra::IListen<SetAdsDisabledEvent> {
public:
    static constexpr const char* AdsAvailableKey = "IsAdsDisabled";

    // Takes the scene's DataAds and loads the stored flag into it (false when none is stored).
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Stores the flag DataAds now holds.
    void handleCallback(SetAdsDisabledEvent arguments) override;

private:
    std::shared_ptr<DataAds> _dataAds;
};

}  // namespace Boltwick::Ads
