/*
 * Holds on to the DataAds found at awake and, between Activate and Deactivate, writes each event's
 * value into it.
 */
#include "shell/AdsAvailabilitySystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Ads {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void AdsAvailabilitySystem::OnAwake() {
    auto* data = Core::Get<DataAds>();
    // Locking a weak pointer gives null where shared_from_this would throw if no shared_ptr owns
    // the object; otherwise this system shares ownership.
    _dataAds = data != nullptr ? data->weak_from_this().lock() : nullptr;
}

void AdsAvailabilitySystem::Activate() {
    EventsExtensions::ListenGlobalEvent<SetAdsDisabledEvent>(this);
}

void AdsAvailabilitySystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<SetAdsDisabledEvent>(this);
}

void AdsAvailabilitySystem::handleCallback(SetAdsDisabledEvent arguments) {
    if (!_dataAds) return;
    _dataAds->IsDisabled = arguments.Value;
    // A banner destroyed by an earlier event is not asked again.
    if (arguments.Value && _dataAds->BannerView && !_dataAds->BannerView->IsDestroyed())
        _dataAds->BannerView->Destroy();
}

}  // namespace Boltwick::Ads
