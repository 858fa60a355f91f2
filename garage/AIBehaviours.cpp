/*
 * Runs a character's walk-and-act loop through events on its entity's bus. PatrollingBehaviour
 * picks a target and announces Move and a point, MoveNavMeshBehaviour steers the agent there and
 * reports arrival, and DirectorActionBehaviour switches to Action until a clip ends, then asks for
 * the next target. The behaviours don't call each other: they share the entity's data components,
 * cached in Link, which therefore has to run before events or ticks arrive.
 * InitEmployerTargetsBehaviour refills the target list from the scene and restarts a patrol that
 * has come to rest.
 */
#include "garage/AIBehaviours.h"

#include <cmath>

#include "career/model/DataIsEmployee.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/collections/CollectionsExtensions.h"
#include "framework/entities/DataTransform.h"
#include "framework/entities/SceneEntity.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "garage/EntityShare.h"
#include "garage/InteractableObjectWrapper.h"

namespace Boltwick::AI {

namespace {

using Halcyra::Components::DataTransform;
using Halcyra::Extensions::EventsExtensions;

// Null for an entity that is not alive, has no DataTransform or holds an empty reference, so
// callers need a single check.
Engine::Transform* TransformOf(const Halcyra::Entities::IEntity* entity) {
    if (!Garage::EntityShare::IsAlive(entity)) return nullptr;
    auto* data = entity->Get<DataTransform>();
    return data != nullptr ? data->Value.Get() : nullptr;
}

}  // namespace

// ---- AIStatesManagingBehaviour ----

void AIStatesManagingBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _state = entity != nullptr ? entity->Get<DataAIState>() : nullptr;
}

void AIStatesManagingBehaviour::Activate() {
    if (Entity != nullptr) Entity->ListenEvent<AIStateSetEvent>(this);
}

void AIStatesManagingBehaviour::Deactivate() {
    if (Entity != nullptr) Entity->UnlistenEvent<AIStateSetEvent>(this);
}

// Other behaviours read DataAIState rather than the event, among them AnimationDirectorBehaviour
// in its own handler for this event, so this one has to hear it before them.
void AIStatesManagingBehaviour::handleCallback(AIStateSetEvent event) {
    if (_state != nullptr) _state->Value = event.Value;
}

// ---- DirectorActionBehaviour ----

void DirectorActionBehaviour::Activate() {
    if (Entity == nullptr) return;
    Entity->ListenEvent<PointReachedEvent>(this);
    Entity->ListenEvent<Animation::AnimationEndedEvent>(this);
}

void DirectorActionBehaviour::Deactivate() {
    if (Entity == nullptr) return;
    Entity->UnlistenEvent<PointReachedEvent>(this);
    Entity->UnlistenEvent<Animation::AnimationEndedEvent>(this);
}

void DirectorActionBehaviour::handleCallback(PointReachedEvent) {
    if (Entity != nullptr) Entity->SendEvent(AIStateSetEvent{AIStates::Action});
}

void DirectorActionBehaviour::handleCallback(Animation::AnimationEndedEvent) {
    if (Entity == nullptr) return;
    // Move goes first so that ChooseNext has the last word: with no target left it announces Idle,
    // which a later Move would overwrite.
    Entity->SendEvent(AIStateSetEvent{AIStates::Move});
    // With false, a clip that ends in mid-walk doesn't change the target; after an arrival
    // PatrollingBehaviour has already cleared IsPatrolling, so the request is taken.
    Entity->SendEvent(PatrollingStartEvent{false});
}

// ---- MoveNavMeshBehaviour ----

void MoveNavMeshBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _moving = entity != nullptr ? entity->Get<DataMoving>() : nullptr;
    _agent = entity != nullptr ? entity->Get<DataNavMeshAgent>() : nullptr;
    _state = entity != nullptr ? entity->Get<DataAIState>() : nullptr;
}

void MoveNavMeshBehaviour::Activate() {
    if (Entity == nullptr) return;
    Entity->ListenEvent<MoveToPointEvent>(this);
    Entity->ListenEvent<AIStateSetEvent>(this);
}

void MoveNavMeshBehaviour::Deactivate() {
    if (Entity == nullptr) return;
    Entity->UnlistenEvent<MoveToPointEvent>(this);
    Entity->UnlistenEvent<AIStateSetEvent>(this);
}

void MoveNavMeshBehaviour::handleCallback(MoveToPointEvent event) {
    if (_moving == nullptr || !_moving->IsCanMove) return;
    // Stored even when there is no agent; a refused move leaves the earlier destination in place.
    _moving->Destination = event.Value;
    Engine::NavMeshAgent* agent = _agent != nullptr ? _agent->Value.Get() : nullptr;
    if (agent == nullptr) return;
    // The agent may still be stopped from the last arrival or from a state other than Move, and
    // the Move state itself doesn't release it.
    agent->SetIsStopped(false);
    agent->SetDestination(event.Value);
}

void MoveNavMeshBehaviour::handleCallback(AIStateSetEvent event) {
    if (event.Value == AIStates::Move) return;
    if (Engine::NavMeshAgent* agent = _agent != nullptr ? _agent->Value.Get() : nullptr) agent->SetIsStopped(true);
}

void MoveNavMeshBehaviour::Tick() {
    // Destination is not cleared on arrival, so it is the change to Action, set off by
    // PointReachedEvent, that keeps the same arrival from being reported on each tick.
    if (_state == nullptr || _state->Value != AIStates::Move) return;
    if (_moving == nullptr || _moving->Destination == Engine::Vector3::Zero()) return;
    Engine::NavMeshAgent* agent = _agent != nullptr ? _agent->Value.Get() : nullptr;
    if (agent == nullptr) return;
    // Zero distance alone is not enough: 0.3 left on a complete path keeps walking, 0 on a
    // complete path arrives, and 0 on a path that is not complete does not.
    if (agent->RemainingDistance() > 0 || agent->PathStatus() != Engine::NavMeshPathStatus::PathComplete) return;
    // Stopped before the event goes out, so that a walk begun by a listener would not be halted
    // afterwards.
    agent->SetIsStopped(true);
    if (Entity != nullptr) Entity->SendEvent(PointReachedEvent{});
}

// ---- InitEmployerTargetsBehaviour ----

void InitEmployerTargetsBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _targets = entity != nullptr ? entity->Get<DataTargets>() : nullptr;
    // Needs both Entity and _targets, hence last.
    Refresh();
}

void InitEmployerTargetsBehaviour::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::EmployersSceneUpdatedEvent>(this);
}

void InitEmployerTargetsBehaviour::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::EmployersSceneUpdatedEvent>(this);
}

void InitEmployerTargetsBehaviour::handleCallback(Career::EmployersSceneUpdatedEvent) { Refresh(); }

// Rebuilds Values from nothing but leaves Current and any walk under way alone. Each call
// schedules its own restart, and those that find the patrol still walking change nothing.
void InitEmployerTargetsBehaviour::Refresh() {
    // A destroyed director's behaviours stay listed until its object is freed.
    if (_targets == nullptr || !Garage::EntityShare::IsAlive(Entity)) return;
    Engine::Transform* own = TransformOf(Entity);
    _targets->Values.clear();
    for (auto* wrapper : Engine::Find::AllOfType<Garage::EntityWrappers::InteractableObjectWrapper>()) {
        auto* entity = wrapper->gameObject()->GetComponent<Framework::Entities::SceneEntity>();
        if (entity == nullptr || entity == Entity || entity->Get<Career::DataIsEmployee>() == nullptr) continue;
        Engine::Transform* target = wrapper->transform();
        // Without a transform of its own the director gets no targets: each candidate is skipped
        // and the list stays empty.
        if (own == nullptr || target == nullptr) continue;
        // The target's own height, not its difference to the director's, is what is compared.
        if (std::abs(target->Position().y) - own->Position().y > kLevelTolerance) continue;
        // Entities without a shared handle are left out, so Values holds no null entries.
        if (auto shared = Garage::EntityShare::Of(entity)) _targets->Values.push_back(std::move(shared));
    }
    // A weak reference, so that the pending action doesn't keep the behaviour alive for the length
    // of the delay.
    std::weak_ptr<Halcyra::Behaviours::Behaviour> weak = weak_from_this();
    Halcyra::Extensions::FrameworkExtensions::DoActionWithDelay(
        this,
        [weak] {
            auto self = weak.lock();
            // Casting null gives null, so the check below also covers a behaviour that is already
            // gone; self keeps a living one in place until the action returns.
            auto* behaviour = static_cast<InitEmployerTargetsBehaviour*>(self.get());
            // The behaviour can outlast its entity, which is why both are checked.
            if (behaviour == nullptr || !Garage::EntityShare::IsAlive(behaviour->Entity)) return;
            behaviour->Entity->SendEvent(PatrollingStartEvent{false});
        },
        kRestartDelay);
}

// ---- PatrollingBehaviour ----

void PatrollingBehaviour::Link(Halcyra::Entities::IEntity* entity) {
    Behaviour::Link(entity);
    _patrolling = entity != nullptr ? entity->Get<DataPatrolling>() : nullptr;
    _targets = entity != nullptr ? entity->Get<DataTargets>() : nullptr;
}

void PatrollingBehaviour::Activate() {
    if (Entity == nullptr) return;
    Entity->ListenEvent<PointReachedEvent>(this);
    Entity->ListenEvent<PatrollingStartEvent>(this);
    // Sends its events straight away, so the behaviours that move and animate the character must
    // be listening by now or they miss the first walk.
    ChooseNext();
}

void PatrollingBehaviour::Deactivate() {
    if (Entity == nullptr) return;
    Entity->UnlistenEvent<PointReachedEvent>(this);
    Entity->UnlistenEvent<PatrollingStartEvent>(this);
}

void PatrollingBehaviour::handleCallback(PointReachedEvent) {
    // Lets the next PatrollingStartEvent through, even one with IsIgnoreAll false.
    if (_patrolling != nullptr) _patrolling->IsPatrolling = false;
}

void PatrollingBehaviour::handleCallback(PatrollingStartEvent event) {
    // Without DataPatrolling there is no telling whether a walk is under way, so each request
    // chooses anew.
    if (event.IsIgnoreAll || _patrolling == nullptr || !_patrolling->IsPatrolling) ChooseNext();
}

void PatrollingBehaviour::ChooseNext() {
    if (Entity == nullptr) return;
    // Cleared before the draw, so that a failed choice leaves the patrol open to a later start
    // request.
    if (_patrolling != nullptr) _patrolling->IsPatrolling = false;
    std::shared_ptr<Halcyra::Entities::IEntity> target;
    if (_targets != nullptr) target = Halcyra::Extensions::CollectionsExtensions::GetRandomElement(_targets->Values, _targets->Current);
    Engine::Transform* point = TransformOf(target.get());
    if (point == nullptr) {
        // Idle also stops the agent, through MoveNavMeshBehaviour. Current keeps its old value,
        // and the character waits for another PatrollingStartEvent.
        Entity->SendEvent(AIStateSetEvent{AIStates::Idle});
        return;
    }
    if (_patrolling != nullptr) _patrolling->IsPatrolling = true;
    // No null check is needed: a point can only have come from a target drawn out of _targets.
    _targets->Current = target;
    Entity->SendEvent(AIStateSetEvent{AIStates::Move});
    // The position is read once, so a target that moves afterwards is not followed.
    Entity->SendEvent(MoveToPointEvent{point->Position()});
}

}  // namespace Boltwick::AI
