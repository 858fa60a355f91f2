#pragma once
// The garage's shared data components: the car catalogue with the player's cars, the garage
// catalogue, and the free places in the current garage. The systems of the garage fill them.
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/base/Math.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/IEntity.h"
#include "garage/model/GarageIds.h"
#include "garage/model/ICar.h"
#include "garage/model/IGarage.h"
#include "garage/model/TuningIdsFwd.h"

namespace Boltwick::Garage {

// A part mounted on an owned car: (catalogue id, part instance id).
using InstalledPart = std::tuple<Tuning::TuningId, std::int32_t>;
// An owned car as the backend returns it: (catalogue id, instance id, paint, drive type, parts).
using CarConfig = std::tuple<CarId, std::int32_t, Engine::Color, DriveType, std::vector<InstalledPart>>;

class DataCars final : public Components::DataComponent<DataCars> {
public:
    // The car catalogue; none until a wrapper or the backend sets it.
    std::optional<std::vector<std::shared_ptr<ICar>>> All;
    // The cars open to the player.
    std::vector<std::shared_ptr<ICar>> Opened;
    // Made empty; nothing fills it.
    std::vector<std::shared_ptr<ICar>> NotOwned;
    // The player's cars by instance id, in insertion order.
    External::CustomDictionary<std::int32_t, std::shared_ptr<ICar>> Owned{10};
    // The player's cars as the backend last returned them.
    std::optional<std::vector<CarConfig>> CarConfigs;
    // The scene's car entities, set by the scene wrapper.
    std::optional<std::vector<std::shared_ptr<Halcyra::Entities::IEntity>>> CarsEntities;
    // Where the previewed car stands among the owned cars.
    bool IsLastCar = false;
    bool IsFirstCar = false;
};

class DataGarages final : public Components::DataComponent<DataGarages> {
public:
    // The garage catalogue in catalogue order; none until a wrapper or the backend sets it.
    std::optional<std::vector<std::shared_ptr<IGarage>>> Values;
};

// Free places in the current garage, kept current by the places systems.
class DataGarageSlots final : public Components::DataComponent<DataGarageSlots> {
public:
    std::int32_t FreeEmployerSlots = 0;
    std::int32_t FreeEquipmentSlots = 0;
    std::int32_t FreeCarSlots = 0;
};

}  // namespace Boltwick::Garage
