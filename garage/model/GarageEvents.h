#pragma once
// The garage's global events: the player's cars added, removed, given, chosen and previewed, and
// the current garage shown, spawned and unloaded; owned equipment added, removed and reloaded.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/entities/IEntity.h"
#include "garage/model/ICar.h"
#include "garage/model/IGarage.h"

namespace Boltwick::Garage {

// The player now owns this car under this instance id (0: the next free key).
struct AddCarEvent {
    std::int32_t InstanceId = 0;
    std::shared_ptr<ICar> Value;
};

// The player no longer owns this instance.
struct RemoveCarEvent {
    std::int32_t InstanceId = 0;
};

// Gives the player this catalogue car (a CarId as integer) without charging money; the callback,
// when given, hears the new instance id.
struct AddFreeCarEvent {
    std::int32_t Value = 0;
    std::function<void(std::int32_t)> OnDoneAction;
};

// The player's cars changed or were reloaded.
struct CarsListUpdatedEvent {};

// The player picked this owned car for racing.
struct ChooseCarEvent {
    std::int32_t InstanceId = 0;
};

// Preview (and choose) this owned car.
struct PreviewCarEvent {
    std::int32_t InstanceId = 0;
};

// Make this the current garage and load its scene.
struct ShowGarageEvent {
    std::shared_ptr<IGarage> Value;
};

// The garage scene is loaded and set up; the entity is that of the scene's garage root, or none.
struct GarageSpawnedEvent {
    std::shared_ptr<IGarage> Value;
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
};

// Unload the current garage scene, then call back.
struct GarageUnloadEvent {
    std::function<void()> OnDoneCallback;
};

// ---- equipment ----

// The player now owns this item under this instance id (0 from the buying system; the equipment
// window's purchase id cut to 16 bits).
struct AddEquipmentEvent {
    std::int32_t InstanceId = 0;
    std::shared_ptr<IGarageEquipment> Value;
};

// Drops the first owned entry of this instance id. Nothing sends it yet.
struct RemoveEquipmentEvent {
    std::int32_t InstanceId = 0;
};

// The owned equipment was reloaded from the backend.
struct EquipmentListUpdatedEvent {};

}  // namespace Boltwick::Garage
