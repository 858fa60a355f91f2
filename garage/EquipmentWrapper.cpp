/*
 * Linking runs the base wrapper's link first and then adds a fresh equipment marker, which is
 * skipped for a null holder.
 */
#include "garage/EquipmentWrapper.h"

#include <memory>

#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::EntityWrappers {

void EquipmentWrapper::Link(::Components::IComponentHolder* componentHolder) {
    InteractableObjectWrapper::Link(componentHolder);
    if (componentHolder != nullptr) componentHolder->Add(std::make_shared<DataIsEquipment>());
}

}  // namespace Boltwick::Garage::EntityWrappers
