#pragma once
// The scene wrappers of the garage: editor-set objects on a scene object that add their data
// component to the holder they are linked to (the Core for the starter's object, else the
// object's own entity).
//  - plain: DataCarPreviewWrapper, DataGarageCamerasWrapper, DataGarageModeWrapper,
//    DataGarageSceneEquipmentWrapper, DataIsCarShowroomWrapper hand over their component as set
//  - built: DataCarsWrapper, DataGarageWrapper, DataGaragesWrapper, DataGarageEquipmentWrapper
//    make theirs from the editor assets when linked
//  - entity wrappers: GarageWrapper (a garage scene's root), CarShowroomWrapper
#include <memory>
#include <vector>

#include "engine/camera/OrbitCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/IEntity.h"
#include "framework/entities/SceneEntity.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/ScriptableCar.h"
#include "garage/model/ScriptableGarage.h"

namespace Boltwick::Garage::Wrappers {

class DataCarPreviewWrapper : public Framework::Components::ComponentWrapper<DataCarPreview> {};
class DataGarageCamerasWrapper : public Framework::Components::ComponentWrapper<DataGarageCameras> {};
class DataGarageModeWrapper : public Framework::Components::ComponentWrapper<DataGarageMode> {};
class DataGarageSceneEquipmentWrapper
    : public Framework::Components::ComponentWrapper<DataGarageSceneEquipment> {};
class DataIsCarShowroomWrapper : public Framework::Components::ComponentWrapper<DataIsCarShowroom> {};

// The scene's car catalogue until the backend's arrives: the group's cars, all open.
class DataCarsWrapper : public Framework::Components::ComponentWrapper<DataCars> {
public:
    std::shared_ptr<ScriptableCarsGroup> group;
    std::vector<std::shared_ptr<Halcyra::Entities::IEntity>> entities;

protected:
    // From the component pool: Opened a new list of the group's cars, All the group's cars,
    // CarsEntities the entities.
    std::shared_ptr<DataCars> GetData() override;
};

// The scene's starting garage.
class DataGarageWrapper : public Framework::Components::ComponentWrapper<DataGarage> {
public:
    std::shared_ptr<ScriptableGarage> garage;

protected:
    std::shared_ptr<DataGarage> GetData() override;
};

// The scene's garage catalogue until the backend's arrives.
class DataGaragesWrapper : public Framework::Components::ComponentWrapper<DataGarages> {
public:
    std::vector<std::shared_ptr<ScriptableGarage>> Garages;

protected:
    std::shared_ptr<DataGarages> GetData() override;
};

// The scene's equipment catalogue, first in DataGarageEquipment.All.
class DataGarageEquipmentWrapper : public Framework::Components::ComponentWrapper<DataGarageEquipment> {
public:
    std::vector<std::shared_ptr<ScriptableGarageEquipment>> all;

protected:
    std::shared_ptr<DataGarageEquipment> GetData() override;
};

// The root of a garage scene: its points, its equipment objects (one per level of each kind) and
// its parking and employee places, on the root's entity.
class GarageWrapper : public ::Components::EntityComponentWrapper {
public:
    Engine::Ref<Engine::Transform> enterPoint;
    Engine::Ref<Engine::Transform> carPreviewPoint;
    Engine::Ref<Engine::Transform> kestroTransform;
    Engine::Ref<Engine::VirtualCamera> tutorCamera;
    DataGarageSceneEquipment::Objects lifters;
    DataGarageSceneEquipment::Objects workbrenches;
    DataGarageSceneEquipment::Objects computers;
    DataGarageSceneEquipment::Objects cameras;
    DataGarageSceneEquipment::Entities computersEntities;
    std::shared_ptr<DataGarageCars> dataGarageCars = std::make_shared<DataGarageCars>();
    std::shared_ptr<DataGarageEmployers> dataGarageEmployers = std::make_shared<DataGarageEmployers>();

    // DataIsGarage and DataGarageSceneEquipment from the pool (the other three entity arrays
    // empty), then the editor-set DataGarageCars and DataGarageEmployers.
    void Link(::Components::IComponentHolder* componentHolder) override;
};

// The showroom scene's camera and car point.
class CarShowroomWrapper : public ::Components::EntityComponentWrapper {
public:
    Engine::Ref<Engine::OrbitCamera> carPreviewCamera;
    Engine::Ref<Engine::Transform> carPoint;

    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::Garage::Wrappers
