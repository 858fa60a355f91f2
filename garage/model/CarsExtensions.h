#pragma once
// Lookups over the car catalogue and the player's cars, and the sale value of an owned car. Linear
// scans in array order (first match wins) or one map lookup; nothing is cached or announced. Main
// thread, like the Core they read.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "framework/collections/CustomDictionary.h"
#include "garage/model/GarageIds.h"
#include "garage/model/ICar.h"

namespace Boltwick::Garage::Extensions {

class CarsExtensions {
public:
    using Cars = std::vector<std::shared_ptr<ICar>>;
    using OwnedCars = External::CustomDictionary<std::int32_t, std::shared_ptr<ICar>>;
    // The summed price of the distinct tuning parts installed on a car instance.
    using InstalledPartsPrice = std::function<std::int32_t(std::int32_t carInstanceId)>;

    // The first car whose Id is id, in cars or, when cars is null, in DataCars.All of the current
    // Core; null when there is none (no DataCars, no All, no such car).
    static std::shared_ptr<ICar> GetCarWithId(std::int32_t id, const Cars* cars = nullptr);
    static std::shared_ptr<ICar> GetCarWithId(CarId id, const Cars* cars = nullptr);
    // The car owned under that instance id, in cars or, when null, in DataCars.Owned; null when
    // there is none.
    static std::shared_ptr<ICar> GetCarWithThisInstanceId(std::int32_t instanceId,
                                                          const OwnedCars* cars = nullptr);
    // True when the car parks as the big placeholder.
    static bool IsBigCar(const ICar& car);
    // What the owned car sells for: 80% of its price plus its installed parts, computed in single
    // precision and truncated; 0 when no owned car has the instance id.
    static std::int32_t GetCarCost(std::int32_t carInstanceId);

    // The tuning code says what is installed: the garage cannot name the tuning data. Until one
    // is set (or after it is cleared with an empty function) a car counts no parts. Lives for the
    // engine context.
    static void SetInstalledPartsPrice(InstalledPartsPrice price);
};

}  // namespace Boltwick::Garage::Extensions
