/*
 * Adds to an employee's entity, on top of what the interactable's link adds, a marker, two
 * animation records and the four behaviours that play its animations.
 */
#include "career/EmployerWrapper.h"

#include <memory>

#include "career/model/DataIsEmployee.h"
#include "garage/AnimationBehaviours.h"
#include "garage/AnimationData.h"

namespace Boltwick::Career::EntityWrappers {

void EmployerWrapper::Link(::Components::IComponentHolder* componentHolder) {
    InteractableObjectWrapper::Link(componentHolder);
    // The base link has already run with the same pointer; a null holder only skips the additions
    // below.
    if (componentHolder == nullptr) return;
    // Fresh records: pooled ones would come back with another character's values.
    componentHolder->Add(std::make_shared<DataIsEmployee>());
    auto animatorData = std::make_shared<Animation::DataAnimator>();
    animatorData->Value = animator;
    componentHolder->Add(animatorData);
    componentHolder->Add(std::make_shared<Animation::DataAnimationSequencing>());

    // The behaviours go in last, so all three records are on the holder before the first of them
    // arrives.
    componentHolder->Add(std::make_shared<Animation::AnimationControllerBehaviour>());
    componentHolder->Add(std::make_shared<Animation::AnimationGenerateEndEventsBehaviour>());
    componentHolder->Add(std::make_shared<Animation::AnimationSequencingGenerateTriggersCachesBehaviour>());
    componentHolder->Add(std::make_shared<Animation::AnimationSequencingBehaviour>());
}

}  // namespace Boltwick::Career::EntityWrappers
