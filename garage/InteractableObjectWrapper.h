#pragma once
// The base of the scene wrappers of interactable objects (equipment, employees, the director):
// it adds the editor-set DataInteractable and the behaviour that announces the walking player
// coming near. Derived wrappers call this Link first, then add their own components.
#include <memory>

#include "framework/core/IComponentHolder.h"
#include "framework/entities/SceneEntity.h"
#include "garage/DataInteraction.h"

namespace Boltwick::Garage::EntityWrappers {

class InteractableObjectWrapper : public ::Components::EntityComponentWrapper {
public:
    InteractableObjectWrapper() = default;
    // A copy carries a copy of the data, its collider mapped onto the copied object.
    InteractableObjectWrapper(const InteractableObjectWrapper& other);

    // Editor-set.
    std::shared_ptr<DataInteractable> dataInteractable = std::make_shared<DataInteractable>();

    // The base link, DataInteractable, then a PreInteractPhysicBehaviour from the component pool.
    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::Garage::EntityWrappers
