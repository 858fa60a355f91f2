#pragma once
// The scene wrapper of an equipment object in a garage scene: an interactable object marked as
// equipment.
#include "garage/InteractableObjectWrapper.h"

namespace Boltwick::Garage::EntityWrappers {

class EquipmentWrapper : public InteractableObjectWrapper {
public:
    EquipmentWrapper() = default;
    EquipmentWrapper(const EquipmentWrapper&) = default;

    // The interactable's link, then a new DataIsEquipment.
    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::Garage::EntityWrappers
