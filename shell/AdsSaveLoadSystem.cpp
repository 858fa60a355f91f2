/*
 * Mirrors one flag between DataAds and the key-value store, with the event serving only as the
 * signal to save.
 */
#include "shell/AdsSaveLoadSystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"

namespace Boltwick::Ads {

using Framework::Data::Storage;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void AdsSaveLoadSystem::OnAwake() {
    auto* data = Core::Get<DataAds>();
    _dataAds = data != nullptr ? data->weak_from_this().lock() : nullptr;
    // Despite the key constant's name, a stored true means adverts are off. Without DataAds
    // nothing is loaded, and later events save nothing.
    if (_dataAds) _dataAds->IsDisabled = Storage::LoadBool(AdsAvailableKey, false);
}

void AdsSaveLoadSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<SetAdsDisabledEvent>(this);
}

void AdsSaveLoadSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<SetAdsDisabledEvent>(this);
}

void AdsSaveLoadSystem::handleCallback(SetAdsDisabledEvent) {
    if (_dataAds) Storage::SaveBool(AdsAvailableKey, _dataAds->IsDisabled);
}

}  // namespace Boltwick::Ads
