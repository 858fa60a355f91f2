#pragma once
// An employee's scene wrapper: an interactable object whose entity plays its animations one
// after another.
#include "engine/core/Object.h"
#include "engine/render/Animator.h"
#include "garage/InteractableObjectWrapper.h"

namespace Boltwick::Career::EntityWrappers {

class EmployerWrapper : public Garage::EntityWrappers::InteractableObjectWrapper {
public:
    EmployerWrapper() = default;
    EmployerWrapper(const EmployerWrapper&) = default;

    // Editor-set.
    Engine::Ref<Engine::Animator> animator;

    // The interactable's link, then, in order: DataIsEmployee, DataAnimator,
    // DataAnimationSequencing, and the behaviours AnimationController,
    // AnimationGenerateEndEvents, AnimationSequencingGenerateTriggersCaches, AnimationSequencing.
    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::Career::EntityWrappers
