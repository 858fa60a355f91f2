#pragma once
// The data of a walking character's AI (the director): its state, where it is walking, its
// navigation agent, whether it is on its way to a target, and its targets.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/navigation/NavMeshAgent.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/IEntity.h"

namespace Boltwick::AI {

enum class AIStates : std::int32_t { Idle = 0, Move = 1, Action = 2 };

class DataAIState final : public Components::DataComponent<DataAIState> {
public:
    AIStates Value = AIStates::Idle;
};

class DataMoving final : public Components::DataComponent<DataMoving> {
public:
    bool IsCanMove = true;
    // Zero until a move is asked for; a zero destination is never reached.
    Engine::Vector3 Destination;
};

class DataNavMeshAgent final : public Components::DataComponent<DataNavMeshAgent> {
public:
    Engine::Ref<Engine::NavMeshAgent> Value;
};

class DataPatrolling final : public Components::DataComponent<DataPatrolling> {
public:
    // From the choice of a target until it is reached.
    bool IsPatrolling = false;
};

class DataTargets final : public Components::DataComponent<DataTargets> {
public:
    // The entity being walked to, or none.
    std::shared_ptr<Halcyra::Entities::IEntity> Current;
    std::vector<std::shared_ptr<Halcyra::Entities::IEntity>> Values;

    // Taken from its pool again, it holds no one.
    void OnCreate() override {
        Current = nullptr;
        Values.clear();
    }
};

}  // namespace Boltwick::AI
