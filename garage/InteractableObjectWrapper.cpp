/*
 * Puts the interaction data and the approach behaviour on an entity when its scene object is
 * linked.
 */
#include "garage/InteractableObjectWrapper.h"

#include "garage/PreInteractPhysicBehaviour.h"

namespace Boltwick::Garage::EntityWrappers {

// The data is cloned so that two copies never share one DataInteractable; a null original becomes
// a default one.
InteractableObjectWrapper::InteractableObjectWrapper(const InteractableObjectWrapper& other)
    : EntityComponentWrapper(other),
      dataInteractable(other.dataInteractable ? std::make_shared<DataInteractable>(*other.dataInteractable)
                                              : std::make_shared<DataInteractable>()) {}

void InteractableObjectWrapper::Link(::Components::IComponentHolder* componentHolder) {
    EntityComponentWrapper::Link(componentHolder);
    if (componentHolder == nullptr) return;
    componentHolder->Add<DataInteractable>(dataInteractable);
    componentHolder->Add<Behaviours::PreInteractPhysicBehaviour>();
}

}  // namespace Boltwick::Garage::EntityWrappers
