#pragma once
// The director's AI, one behaviour per role, listening on its own entity's bus in the order its
// wrapper adds them:
//  - AIStatesManagingBehaviour: keeps every announced state in DataAIState
//  - DirectorActionBehaviour: acts at a reached target, walks on once the action clip ends
//  - MoveNavMeshBehaviour: walks the navigation agent to the asked point and tells when it is there
//  - InitEmployerTargetsBehaviour: the employees on the director's level are its targets
//  - PatrollingBehaviour: picks the next target, never the same twice in a row while there are more
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/entities/Behaviour.h"
#include "framework/events/IListen.h"
#include "garage/AIData.h"
#include "garage/AIEvents.h"
#include "garage/AnimationEvents.h"
#include "career/model/EmployersSceneUpdatedEvent.h"

namespace Boltwick::AI {

class AIStatesManagingBehaviour : public Halcyra::Behaviours::Behaviour, public Halcyra::IListen<AIStateSetEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(AIStateSetEvent event) override;

private:
    DataAIState* _state = nullptr;
};

class DirectorActionBehaviour : public Halcyra::Behaviours::Behaviour,
                                public Halcyra::IListen<PointReachedEvent>,
                                public Halcyra::IListen<Animation::AnimationEndedEvent> {
public:
    void Activate() override;
    void Deactivate() override;
    // Action: the action clip plays.
    void handleCallback(PointReachedEvent event) override;
    // Move, then the walk to the next target.
    void handleCallback(Animation::AnimationEndedEvent event) override;
};

class MoveNavMeshBehaviour : public Halcyra::Behaviours::Behaviour,
                             public Halcyra::ITick,
                             public Halcyra::IListen<MoveToPointEvent>,
                             public Halcyra::IListen<AIStateSetEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    // Ignored while DataMoving.IsCanMove is false.
    void handleCallback(MoveToPointEvent event) override;
    // Any state but Move stops the agent.
    void handleCallback(AIStateSetEvent event) override;
    // In Move, towards a non-zero destination: once nothing is left to walk on a complete path,
    // stops the agent and sends PointReachedEvent.
    void Tick() override;

private:
    DataMoving* _moving = nullptr;
    DataNavMeshAgent* _agent = nullptr;
    DataAIState* _state = nullptr;
};

class InitEmployerTargetsBehaviour : public Halcyra::Behaviours::Behaviour,
                                     public Halcyra::IListen<Career::EmployersSceneUpdatedEvent> {
public:
    // How far above the director's height a target may stand (see Refresh).
    static constexpr float kLevelTolerance = 0.1f;
    // Scaled seconds from a refresh to the patrol's restart.
    static constexpr float kRestartDelay = 1.0f;

    // Refreshes at once.
    void Link(Halcyra::Entities::IEntity* entity) override;
    void Activate() override;
    void Deactivate() override;
    // The targets become the entities of every employee in the loaded scenes but the director,
    // whose height passes |target y| - director y <= 0.1; a second later the patrol restarts.
    void Refresh();
    void handleCallback(Career::EmployersSceneUpdatedEvent event) override;

private:
    DataTargets* _targets = nullptr;
};

class PatrollingBehaviour : public Halcyra::Behaviours::Behaviour,
                            public Halcyra::IListen<PointReachedEvent>,
                            public Halcyra::IListen<PatrollingStartEvent> {
public:
    void Link(Halcyra::Entities::IEntity* entity) override;
    // Listens, then chooses at once.
    void Activate() override;
    void Deactivate() override;
    // A random target other than the current one (while there are two or more): Move and the walk
    // to it; without a target with a transform, Idle.
    void ChooseNext();
    void handleCallback(PointReachedEvent event) override;
    void handleCallback(PatrollingStartEvent event) override;

private:
    DataPatrolling* _patrolling = nullptr;
    DataTargets* _targets = nullptr;
};

}  // namespace Boltwick::AI
