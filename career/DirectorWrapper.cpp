/*
 * Builds the character's component set on top of what the interactable base links: fresh data
 * records first, then the behaviours. The animator and the navigation agent come from fields set
 * in the editor and are wrapped in data components, so other code can reach them through the
 * holder rather than through this wrapper.
 */
#include "career/DirectorWrapper.h"

#include <memory>

#include "career/model/DataIsEmployee.h"
#include "garage/AIBehaviours.h"
#include "garage/AIData.h"
#include "garage/AnimationBehaviours.h"
#include "garage/AnimationData.h"

namespace Boltwick::Career::EntityWrappers {

void DirectorWrapper::Link(::Components::IComponentHolder* componentHolder) {
    // The base link runs before the null check, so it receives a null holder too; only the
    // additions below are skipped.
    InteractableObjectWrapper::Link(componentHolder);
    if (componentHolder == nullptr) return;
    // Fresh records: pooled ones would come back with another character's values.
    componentHolder->Add(std::make_shared<DataIsEmployee>());
    auto animatorData = std::make_shared<Animation::DataAnimator>();
    animatorData->Value = animator;
    componentHolder->Add(animatorData);
    componentHolder->Add(std::make_shared<AI::DataAIState>());
    auto agent = std::make_shared<AI::DataNavMeshAgent>();
    agent->Value = navMeshAgent;
    componentHolder->Add(agent);
    componentHolder->Add(std::make_shared<AI::DataPatrolling>());
    componentHolder->Add(std::make_shared<AI::DataTargets>());
    componentHolder->Add(std::make_shared<AI::DataMoving>());

    // Every record above is in the holder before the first behaviour joins it; keep new data above
    // this point.
    componentHolder->Add(std::make_shared<AI::AIStatesManagingBehaviour>());
    componentHolder->Add(std::make_shared<Animation::AnimationDirectorBehaviour>());
    componentHolder->Add(std::make_shared<AI::DirectorActionBehaviour>());
    componentHolder->Add(std::make_shared<Animation::AnimationControllerBehaviour>());
    componentHolder->Add(std::make_shared<Animation::AnimationGenerateEndEventsBehaviour>());
    componentHolder->Add(std::make_shared<AI::MoveNavMeshBehaviour>());
    componentHolder->Add(std::make_shared<AI::InitEmployerTargetsBehaviour>());
    componentHolder->Add(std::make_shared<AI::PatrollingBehaviour>());
}

}  // namespace Boltwick::Career::EntityWrappers
