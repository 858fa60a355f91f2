#pragma once
// The car shown and chosen in a scene, and two car types that nothing uses yet.
#include <cstdint>
#include <memory>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/IEntity.h"
#include "garage/model/ICar.h"

namespace Boltwick::Garage {

class DataCar final : public Components::DataComponent<DataCar> {
public:
    // The owned instance on show; 0 until set.
    std::int32_t InstanceId = 0;
    // Empty until set.
    Engine::ReactiveProperty<std::shared_ptr<ICar>> Car;
    // Switched by the garage preview, read by the garage window.
    Engine::ReactiveProperty<bool> IsAllowToChoose{true};
};

// Cars by instance id; nothing uses it.
class CarsData : public External::CustomDictionary<std::int32_t, std::shared_ptr<ICar>> {
public:
    CarsData() : CustomDictionary(10) {}
};

// Nothing sets or reads it.
class DataCarBody final : public Components::DataComponent<DataCarBody> {
public:
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
};

}  // namespace Boltwick::Garage
