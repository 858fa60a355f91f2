/*
 * Requests the catalogue first and the player's equipment second, since the owned ids are looked
 * up in the catalogue. The load is a coroutine holding a weak pointer while it waits, and it
 * checks after each answer that the system is still there. Between the two answers the new
 * catalogue is in place while the owned list is still the former one.
 */
#include "garage/GarageEquipmentServerSyncSystem.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "backend/Api.h"
#include "engine/base/Log.h"
#include "framework/events/EventsExtensions.h"
#include "garage/model/GarageEquipmentExtensions.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

using Extensions::GarageEquipmentExtensions;
using Halcyra::Extensions::EventsExtensions;

void GarageEquipmentServerSyncSystem::OnAwake() {
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
}

void GarageEquipmentServerSyncSystem::OnStart() {
    // Nothing waits for this task, so a failed request is caught and logged inside it.
    Load(WeakSelf<GarageEquipmentServerSyncSystem>()).Forget();
}

void GarageEquipmentServerSyncSystem::AddGroups(
    const DataGarageEquipment::Equipments& catalogue,
    External::CustomDictionary<GarageEquipmentType, DataGarageEquipment::Equipments>& groups) {
    for (auto item = catalogue.rbegin(); item != catalogue.rend(); ++item) {
        if (*item == nullptr) continue;
        const GarageEquipmentType type = (*item)->Type();
        const int at = groups.IndexOfKey(type);
        if (at < 0) {
            groups.Add(type, {*item});
            continue;
        }
        // The group is copied, extended and written back under its kind. A catalogue of lifter 1,
        // lifter 2, computer 1 gives the groups computer {1} and lifter {2, 1}.
        auto group = groups.Values()[static_cast<std::size_t>(at)];
        group.push_back(*item);
        groups.SetValue(type, std::move(group));
    }
}

Engine::Task<void> GarageEquipmentServerSyncSystem::Load(
    std::weak_ptr<GarageEquipmentServerSyncSystem> weak) {
    // Declared outside the try block because the answer is used after it.
    std::vector<Backend::UserData::OwnedEquipment> userEquipment;
    try {
        auto equipments = Backend::Api::GetEquipmentsAsync();
        auto catalogue = co_await std::move(equipments);
        auto self = Live(weak);
        if (self == nullptr) co_return;
        if (DataGarageEquipment* data = self->_dataGarageEquipment.get()) {
            data->All.clear();
            // A null answer leaves the catalogue empty rather than keeping the former items.
            if (catalogue != nullptr) data->All.assign(catalogue->begin(), catalogue->end());
            AddGroups(data->All, data->Groups);
        }
        // The strong pointer is dropped before the next wait, so a pending request does not keep
        // the system alive.
        self.reset();
        auto owned = Backend::Api::GetUserEquipmentsAsync();
        userEquipment = co_await std::move(owned);
    } catch (const std::exception& e) {
        Engine::Log::Error(
            std::string("[GarageEquipmentServerSyncSystem] the equipment could not be loaded: ") + e.what());
        // No update event is sent on this path, even when the catalogue has already been replaced.
        co_return;
    }
    auto self = Live(weak);
    if (self == nullptr) co_return;
    if (DataGarageEquipment* data = self->_dataGarageEquipment.get()) {
        // The owned mark sits on the catalogue items, so it is cleared before the answer sets it
        // again.
        for (const auto& item : data->All)
            if (item != nullptr) item->UnOwn();
        data->Owned.Clear();
        for (const auto& [equipmentId, instanceId] : userEquipment) {
            auto item = GarageEquipmentExtensions::GetEquipmentWithThisId(
                static_cast<std::uint16_t>(equipmentId), &data->All);
            if (item == nullptr) {
                Engine::Log::Warning("[GarageEquipmentServerSyncSystem] the player's equipment " +
                                     std::to_string(static_cast<std::int32_t>(equipmentId)) + " (instance " +
                                     std::to_string(instanceId) + ") is not in the catalogue");
                continue;
            }
            // An instance id of 65537 is stored under key 1.
            data->Owned.Add(static_cast<std::uint16_t>(instanceId), item);
            item->Own();
        }
    }
    // Also sent when the player owns nothing, so listeners learn that the load is over.
    EventsExtensions::SendGlobalEvent(self.get(), EquipmentListUpdatedEvent{});
}

}  // namespace Boltwick::Garage::Systems
