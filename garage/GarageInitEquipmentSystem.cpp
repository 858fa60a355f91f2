/*
 * Ties together the owned items, the levels stored on the current garage and the objects switched
 * on in its scene. Data flows one way, from an item's level to the garage's level and from there
 * to the scene, and each event handler ends in Refresh for that last step. A spawn has to come
 * first for anything to be shown, since it supplies the scene equipment that Refresh needs; levels
 * changed before it are still stored on the garage.
 */
#include "garage/GarageInitEquipmentSystem.h"

#include <cstdint>
#include <optional>

#include "engine/core/SceneObject.h"
#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

namespace {

// The garage's level of a kind; none for a kind without one.
std::optional<std::int32_t> LevelOf(const IGarage& garage, GarageEquipmentType type) {
    // No value is different from level 0: it lets the caller leave out a kind the garage does not
    // track.
    switch (type) {
        case GarageEquipmentType::Lifters:
            return garage.LiftersLevel();
        case GarageEquipmentType::Workbrencehs:
            return garage.WorkbrenchesLevel();
        case GarageEquipmentType::Computers:
            return garage.ComputersLevel();
        case GarageEquipmentType::Cameras:
            return garage.CamerasLevel();
        default:
            return std::nullopt;
    }
}

void SetLevelOf(IGarage& garage, GarageEquipmentType type, std::int32_t level) {
    // Has to list the same kinds as LevelOf; a kind handled only there would be compared but never
    // raised.
    switch (type) {
        case GarageEquipmentType::Lifters:
            garage.SetLiftersLevel(level);
            break;
        case GarageEquipmentType::Workbrencehs:
            garage.SetWorkbrenchesLevel(level);
            break;
        case GarageEquipmentType::Computers:
            garage.SetComputersLevel(level);
            break;
        case GarageEquipmentType::Cameras:
            garage.SetCamerasLevel(level);
            break;
        default:
            break;
    }
}

void Show(const DataGarageSceneEquipment::Objects& objects, std::int32_t level) {
    // Levels count from 1, indexes from 0: level 2 with three objects turns on index 1 and turns
    // off 0 and 2. Level 0, or one above the number of objects, turns them all off. An entry
    // without an object is skipped but keeps its place in the numbering.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (auto* object = objects[i].Get()) object->SetActive(level == static_cast<std::int32_t>(i) + 1);
}

}  // namespace

void GarageInitEquipmentSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
}

void GarageInitEquipmentSystem::OnStart() {
    if (_dataGarageEquipment == nullptr) return;
    for (const auto& item : _dataGarageEquipment->All)
        if (item != nullptr && item->EquipmentLevel() <= 1) item->Own();
}

void GarageInitEquipmentSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
    EventsExtensions::ListenGlobalEvent<AddEquipmentEvent>(this);
    EventsExtensions::ListenGlobalEvent<EquipmentListUpdatedEvent>(this);
}

void GarageInitEquipmentSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<AddEquipmentEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<EquipmentListUpdatedEvent>(this);
}

void GarageInitEquipmentSystem::handleCallback(GarageSpawnedEvent arguments) {
    auto* scene = arguments.Entity != nullptr ? arguments.Entity->Get<DataGarageSceneEquipment>() : nullptr;
    // Shared ownership keeps the equipment data valid between events. A spawn without it clears
    // the pointer, so Refresh no longer reaches into the scene before.
    _sceneEquipment = scene != nullptr ? scene->weak_from_this().lock() : nullptr;
    Refresh(arguments.Value.get());
}

void GarageInitEquipmentSystem::handleCallback(AddEquipmentEvent arguments) {
    IGarage* garage = _dataGarage != nullptr ? _dataGarage->Value.get() : nullptr;
    if (garage != nullptr && arguments.Value != nullptr)
        SetLevelOf(*garage, arguments.Value->Type(), arguments.Value->EquipmentLevel());
    Refresh(garage);
}

void GarageInitEquipmentSystem::handleCallback(EquipmentListUpdatedEvent) {
    IGarage* garage = _dataGarage != nullptr ? _dataGarage->Value.get() : nullptr;
    if (garage != nullptr && _dataGarageEquipment != nullptr) {
        const auto& owned = _dataGarageEquipment->Owned;
        for (int i = 0; i < owned.Count(); ++i) {
            const auto& item = owned.Values()[static_cast<std::size_t>(i)];
            if (item == nullptr) continue;
            const auto level = LevelOf(*garage, item->Type());
            // The level is read anew for each entry, so their order does not matter: from garage
            // level 1, entries of level 3 and then 2 set 3 and leave it there.
            if (level && *level < item->EquipmentLevel())
                SetLevelOf(*garage, item->Type(), item->EquipmentLevel());
        }
    }
    Refresh(garage);
}

void GarageInitEquipmentSystem::Refresh(const IGarage* garage) const {
    if (_sceneEquipment == nullptr || garage == nullptr) return;
    Show(_sceneEquipment->Lifters, garage->LiftersLevel());
    Show(_sceneEquipment->Workbrenches, garage->WorkbrenchesLevel());
    Show(_sceneEquipment->Computers, garage->ComputersLevel());
    Show(_sceneEquipment->Cameras, garage->CamerasLevel());
}

}  // namespace Boltwick::Garage::Systems
