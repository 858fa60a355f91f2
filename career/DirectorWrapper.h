#pragma once
// The director's scene wrapper: an interactable object whose entity walks from employee to
// employee and acts at each.
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Animator.h"
#include "garage/InteractableObjectWrapper.h"

namespace Boltwick::Career::EntityWrappers {

class DirectorWrapper : public Garage::EntityWrappers::InteractableObjectWrapper {
public:
    DirectorWrapper() = default;
    DirectorWrapper(const DirectorWrapper&) = default;

    // Editor-set.
    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::NavMeshAgent> navMeshAgent;

    // The interactable's link, then, in order: DataIsEmployee, DataAnimator, DataAIState,
    // DataNavMeshAgent, DataPatrolling, DataTargets, DataMoving, and the behaviours
    // AIStatesManaging, AnimationDirector, DirectorAction, AnimationController,
    // AnimationGenerateEndEvents, MoveNavMesh, InitEmployerTargets, Patrolling.
    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::Career::EntityWrappers
