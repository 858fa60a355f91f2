/*
 * Turns references set in the editor into the garage's data components. The GetData methods each
 * build one component and return it, while the two Link methods add theirs to the holder
 * themselves after the base link. Lists are copied into the components, but the cars, garages and
 * equipment in them stay shared with the wrappers.
 */
#include "garage/GarageWrappers.h"

#include "framework/entities/ComponentsTool.h"

namespace Boltwick::Garage::Wrappers {

using Halcyra::Extensions::ComponentsTool;

std::shared_ptr<DataCars> DataCarsWrapper::GetData() {
    auto cars = ComponentsTool::GetInstanceFromPool<DataCars>();
    // A missing group gives an empty catalogue, not a null one.
    std::vector<std::shared_ptr<ICar>> groupCars =
        group != nullptr ? group->Cars() : std::vector<std::shared_ptr<ICar>>{};
    // Copied before the move below, which empties groupCars; in the other order Opened would end
    // up empty.
    cars->Opened = groupCars;
    cars->All = std::move(groupCars);
    cars->CarsEntities = entities;
    return cars;
}

std::shared_ptr<DataGarage> DataGarageWrapper::GetData() {
    auto data = std::make_shared<DataGarage>();
    data->Value = garage;
    return data;
}

std::shared_ptr<DataGarages> DataGaragesWrapper::GetData() {
    auto data = std::make_shared<DataGarages>();
    // Built from a range because a vector of ScriptableGarage pointers does not convert to one of
    // IGarage pointers; each element converts by itself.
    data->Values = std::vector<std::shared_ptr<IGarage>>(Garages.begin(), Garages.end());
    return data;
}

std::shared_ptr<DataGarageEquipment> DataGarageEquipmentWrapper::GetData() {
    auto data = std::make_shared<DataGarageEquipment>();
    data->All.assign(all.begin(), all.end());
    return data;
}

void GarageWrapper::Link(::Components::IComponentHolder* componentHolder) {
    EntityComponentWrapper::Link(componentHolder);
    // With a null holder only the base link has run.
    if (componentHolder == nullptr) return;
    auto isGarage = ComponentsTool::GetInstanceFromPool<DataIsGarage>();
    isGarage->EnterPoint = enterPoint;
    isGarage->CarPreviewPoint = carPreviewPoint;
    isGarage->KestroTransform = kestroTransform;
    isGarage->TutorCamera = tutorCamera;
    componentHolder->Add<DataIsGarage>(isGarage);

    auto equipment = ComponentsTool::GetInstanceFromPool<DataGarageSceneEquipment>();
    equipment->Lifters = lifters;
    equipment->Workbrenches = workbrenches;
    equipment->Computers = computers;
    equipment->Cameras = cameras;
    equipment->ComputersEntities = computersEntities;
    componentHolder->Add<DataGarageSceneEquipment>(equipment);

    // These two are the wrapper's own objects, not copies, so a change made through the entity
    // also shows in the wrapper's fields.
    componentHolder->Add<DataGarageCars>(dataGarageCars);
    componentHolder->Add<DataGarageEmployers>(dataGarageEmployers);
}

void CarShowroomWrapper::Link(::Components::IComponentHolder* componentHolder) {
    EntityComponentWrapper::Link(componentHolder);
    if (componentHolder == nullptr) return;
    auto showroom = ComponentsTool::GetInstanceFromPool<DataIsCarShowroom>();
    showroom->Camera = carPreviewCamera;
    showroom->CarsPoint = carPoint;
    componentHolder->Add<DataIsCarShowroom>(showroom);
}

}  // namespace Boltwick::Garage::Wrappers
