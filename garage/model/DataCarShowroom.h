#pragma once
// The car showroom's state in the menu scene: the catalogue, the car the showroom is on, the car
// model on show and the lock that holds while one is spawning.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/IEntity.h"
#include "garage/model/ICar.h"

namespace Boltwick::Garage {

class DataCarShowroom final : public Components::DataComponent<DataCarShowroom> {
public:
    // The catalogue, in catalogue order (the cars' own list of all cars).
    std::vector<std::shared_ptr<ICar>> Cars;
    // The car the showroom is on; none until the catalogue is known.
    std::shared_ptr<ICar> CurrentCar;
    // The model on show, or none; a release leaves the old reference here.
    Engine::Ref<Engine::SceneObject> CarObj;
    // Where the model is spawned (the showroom scene's car point).
    Engine::Ref<Engine::Transform> CarPoint;
    // The scene entity of the model on show.
    std::shared_ptr<Halcyra::Entities::IEntity> Car;
    // The showroom scene's entity, set only by the system that loads the scene itself. Held weakly
    // so nothing reaches the showroom's objects once its scene is unloaded.
    std::weak_ptr<Halcyra::Entities::IEntity> Value;
    // True while no car model is spawning.
    Engine::ReactiveProperty<bool> IsAllowToChoose{true};
};

}  // namespace Boltwick::Garage
