#pragma once
// The data components through which the garage, showroom and menu scenes hand their scene objects
// to the garage's systems, and the current garage with the equipment catalogue.
//  - DataGarage, DataGarageEquipment: the current garage and the equipment owned and on offer
//  - DataIsGarage, DataGarageCars, DataGarageEmployers, DataGarageSceneEquipment, DataGarageMode,
//    DataGarageCameras: what a garage scene's root carries
//  - DataIsCarShowroom, DataIsEquipment, DataCarPreview: the showroom, equipment objects, the
//    preview car
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimatorController.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/IEntity.h"
#include "garage/model/GarageIds.h"
#include "garage/model/IGarage.h"

namespace Boltwick::Garage {

using EmployerSpecialization = Backend::DataModel::EmployerSpecialization;

class DataGarage final : public Components::DataComponent<DataGarage> {
public:
    // The current garage: the scene's starting garage, then a copy made at every show.
    std::shared_ptr<IGarage> Value;
    // The entity of the loaded garage scene's root; none until one is up.
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
};

class DataGarageEquipment final : public Components::DataComponent<DataGarageEquipment> {
public:
    using Equipments = std::vector<std::shared_ptr<IGarageEquipment>>;

    // The catalogue in catalogue order: the scene's list, then the backend's.
    Equipments All;
    // Owned equipment by instance id, in insertion order.
    External::CustomDictionary<std::int32_t, std::shared_ptr<IGarageEquipment>> Owned{10};
    // The catalogue by kind, each running from the last catalogue entry of that kind to the first.
    External::CustomDictionary<GarageEquipmentType, Equipments> Groups{10};
};

class DataGarageCameras final : public Components::DataComponent<DataGarageCameras> {
public:
    Engine::Ref<Engine::VirtualCamera> FreeLookCamera;
    Engine::Ref<Engine::VirtualCamera> StaticCarPreviewCamera;
    Engine::Ref<Engine::VirtualCamera> WheelsCamera;
};

class DataGarageCars final : public Components::DataComponent<DataGarageCars> {
public:
    // The parking places.
    std::vector<Engine::Ref<Engine::Transform>> Slots;
    // The placeholder cars on show.
    std::vector<Engine::Ref<Engine::SceneObject>> Cars;
};

// One employee place of a garage. IsNotFree and Employee change at run time.
struct EmployerSlotGroup {
    bool IsNotFree = false;
    EmployerSpecialization Specialization = EmployerSpecialization::None;
    // The animations of the employee who stands there.
    Engine::Ref<Engine::AnimatorController> AnimationController;
    std::shared_ptr<Halcyra::Entities::IEntity> Employee;
    Engine::Ref<Engine::Transform> Slot;
};

class DataGarageEmployers final : public Components::DataComponent<DataGarageEmployers> {
public:
    std::vector<EmployerSlotGroup> Slots;
};

class DataGarageMode final : public Components::DataComponent<DataGarageMode> {
public:
    bool IsInited = false;
    // Active in walk mode.
    Engine::Ref<Engine::SceneObject> WalkModeObject;
    // Active in menu mode.
    Engine::Ref<Engine::SceneObject> MenuCamera;
    ::Boltwick::Garage::GarageMode GarageMode = ::Boltwick::Garage::GarageMode::Walk;
};

class DataGarageSceneEquipment final : public Components::DataComponent<DataGarageSceneEquipment> {
public:
    using Objects = std::vector<Engine::Ref<Engine::SceneObject>>;
    using Entities = std::vector<std::shared_ptr<Halcyra::Entities::IEntity>>;

    // One object per equipment level of each kind.
    Objects Lifters;
    Objects Workbrenches;
    Objects Computers;
    Objects Cameras;
    Entities LiftersEntities;
    Entities WorkbrenchesEntities;
    Entities ComputersEntities;
    Entities CamerasEntities;
};

class DataIsGarage final : public Components::DataComponent<DataIsGarage> {
public:
    // Where the walking player is placed.
    Engine::Ref<Engine::Transform> EnterPoint;
    Engine::Ref<Engine::Transform> CarPreviewPoint;
    // Where the garage's character stands.
    Engine::Ref<Engine::Transform> KestroTransform;
    Engine::Ref<Engine::VirtualCamera> TutorCamera;
};

class DataIsCarShowroom final : public Components::DataComponent<DataIsCarShowroom> {
public:
    Engine::Ref<Engine::OrbitCamera> Camera;
    // Where the showroom's cars stand.
    Engine::Ref<Engine::Transform> CarsPoint;
};

// Marks an equipment object of the garage.
class DataIsEquipment final : public Components::DataComponent<DataIsEquipment> {};

class DataCarPreview final : public Components::DataComponent<DataCarPreview> {
public:
    std::shared_ptr<Halcyra::Entities::IEntity> Entity;
    Engine::Ref<Engine::SceneObject> CarObj;
    Engine::Ref<Engine::Transform> PreviewPoint;
    bool IsAllowCameraControll = false;
    Engine::Ref<Engine::OrbitCamera> CarPreviewCamera;
    Engine::Ref<Engine::VirtualCamera> StaticCarPreviewCamera;
};

}  // namespace Boltwick::Garage
