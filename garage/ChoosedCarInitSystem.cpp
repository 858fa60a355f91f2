/*
 * Hands the stored car choice to DataCar, the instance id before the car, so that code run by
 * SetValue already reads the new id.
 */
#include "garage/ChoosedCarInitSystem.h"

#include "framework/core/Core.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Garage::Systems {

void ChoosedCarInitSystem::OnAwake() {
    DataCar* dataCar = Halcyra::Core::Get<DataCar>();
    if (dataCar == nullptr) return;
    const auto& chosen = Save::LocalStorage::ChoosedCarInfo();
    dataCar->InstanceId = chosen.InstanceId;
    auto car = chosen.Car;
    // The fallback replaces the car alone; InstanceId keeps the value from the record.
    if (car == nullptr) {
        const DataCars* cars = Halcyra::Core::Get<DataCars>();
        if (cars != nullptr && !cars->Opened.empty()) car = cars->Opened.front();
    }
    dataCar->Car.SetValue(std::move(car));
}

}  // namespace Boltwick::Garage::Systems
