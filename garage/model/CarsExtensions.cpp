/*
 * Answers each lookup from the container the caller passes or, failing that, from the DataCars of
 * the current Core. The sale value builds on the instance lookup and on a price function kept per
 * engine context, which other code installs before parts can count.
 */
#include "garage/model/CarsExtensions.h"

#include <utility>

#include "engine/base/ContextLocal.h"
#include "engine/base/Math.h"
#include "framework/core/Core.h"
#include "garage/model/GarageData.h"

namespace Boltwick::Garage::Extensions {

namespace {

// Gives the function a type of its own to be stored under in the context; it starts empty.
struct PartsPriceSource {
    CarsExtensions::InstalledPartsPrice price;
};

}  // namespace

std::shared_ptr<ICar> CarsExtensions::GetCarWithId(std::int32_t id, const Cars* cars) {
    if (cars == nullptr) {
        const DataCars* data = Halcyra::Core::Get<DataCars>();
        if (data == nullptr || !data->All) return nullptr;
        cars = &*data->All;
    }
    // The catalogue may hold empty places, so each entry is tested before its id is read.
    for (const auto& car : *cars)
        if (car != nullptr && car->Id() == id) return car;
    return nullptr;
}

std::shared_ptr<ICar> CarsExtensions::GetCarWithId(CarId id, const Cars* cars) {
    return GetCarWithId(static_cast<std::int32_t>(id), cars);
}

std::shared_ptr<ICar> CarsExtensions::GetCarWithThisInstanceId(std::int32_t instanceId,
                                                               const OwnedCars* cars) {
    if (cars == nullptr) {
        const DataCars* data = Halcyra::Core::Get<DataCars>();
        if (data == nullptr) return nullptr;
        cars = &data->Owned;
    }
    return cars->GetValue(instanceId);
}

bool CarsExtensions::IsBigCar(const ICar& car) {
    return car.DummyTemplateId() == Halcyra::Enums::ObjectsId::BigCarDummy;
}

std::int32_t CarsExtensions::GetCarCost(std::int32_t carInstanceId) {
    const auto car = GetCarWithThisInstanceId(carInstanceId);
    if (car == nullptr) return 0;
    // May be an empty function, and calling one would throw; hence the test in the sum below.
    const auto& parts = Engine::ContextLocal<PartsPriceSource>().price;
    // Summed wide: two prices near the int32 limit must not wrap into a negative value.
    const std::int64_t sum = static_cast<std::int64_t>(car->Price()) + (parts ? parts(carInstanceId) : 0);
    // A price of 1001 with no parts gives 800.8 and sells for 800; 1000 with parts worth 500 gives
    // 1200.
    return Engine::Mathf::TruncToInt(static_cast<float>(sum) * 0.8f);
}

void CarsExtensions::SetInstalledPartsPrice(InstalledPartsPrice price) {
    Engine::ContextLocal<PartsPriceSource>().price = std::move(price);
}

}  // namespace Boltwick::Garage::Extensions
