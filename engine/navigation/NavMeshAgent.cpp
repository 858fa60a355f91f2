/*
 * Walks agents in a straight line towards their destinations, once per frame. OnEnable and
 * OnDisable keep the context's list of enabled agents up to date, and the hook registered by that
 * list calls Advance on them with the frame's delta. SetDestination only records a target and a
 * status; the position changes in Advance or in Warp.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavigationPart.h"

namespace Engine {
namespace {

// After the animators and particles, before audio.
constexpr int kAgentPriority = 30;

// The enabled agents, moved once per frame.
struct AgentList final : ContextPart {
    AgentList() {
        hook = PlayerLoop::AddHook(
            LoopPhase::Advance,
            [this] {
                // Works on a copy, so agents switched on or off while the pass runs can change the
                // list without invalidating this loop. The checks below skip those that went away
                // meanwhile.
                std::vector<Ref<NavMeshAgent>> all(enabled.begin(), enabled.end());
                float dt = Time::DeltaTime();
                for (auto& ref : all) {
                    NavMeshAgent* a = ref.Get();
                    if (!a || !a->IsActiveAndEnabled()) continue;
                    if (a->gameObject() && a->gameObject()->PendingDestroy()) continue;
                    a->Advance(dt);
                }
            },
            kAgentPriority);
    }
    ~AgentList() override { PlayerLoop::RemoveHook(hook); }
    std::vector<NavMeshAgent*> enabled;
    int hook = 0;
};
AgentList& S() { return Detail::PartOf<AgentList>(ContextSlot::Navigation); }

// An agent may outlive its context (a copy held past the end): then there is no list to leave.
void Forget(NavMeshAgent* a) {
    auto* s = static_cast<AgentList*>(Detail::PartOrNull(ContextSlot::Navigation));
    if (!s) return;
    auto& list = s->enabled;
    // Finding nothing to erase is fine: the destructor and OnEnable call this for agents that may
    // not be listed.
    list.erase(std::remove(list.begin(), list.end(), a), list.end());
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

NavMeshAgent::NavMeshAgent() = default;

NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed_(other.speed_),
      stoppingDistance_(other.stoppingDistance_),
      updateRotation_(other.updateRotation_),
      stopped_(other.stopped_) {}

NavMeshAgent::~NavMeshAgent() { Forget(this); }

// NaN, infinity and negative values all become 0, which keeps the path but makes every step zero
// length.
void NavMeshAgent::SetSpeed(float speed) { speed_ = std::isfinite(speed) && speed > 0 ? speed : 0.0f; }

void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance_ = std::isfinite(distance) && distance > 0 ? distance : 0.0f;
}

bool NavMeshAgent::SetDestination(Vector3 destination) {
    ENGINE_ASSERT_MAIN_THREAD("NavMeshAgent::SetDestination");
    if (!IsActiveAndEnabled()) {
        Log::Error("[Navigation] SetDestination on \"" + Name() + "\", an agent that is disabled or inactive");
        return false;
    }
    // A bad target also ends the path in progress, while destination_ keeps its last finite value.
    if (!Finite(destination)) {
        hasPath_ = false;
        status_ = NavMeshPathStatus::PathInvalid;
        return false;
    }
    destination_ = destination;
    hasPath_ = true;
    status_ = NavMeshPathStatus::PathComplete;
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    velocity_ = Vector3::Zero();
}

float NavMeshAgent::RemainingDistance() const {
    if (!hasPath_ || !transform()) return 0;
    return Vector3::Distance(transform()->Position(), destination_);
}

// The path check matters because RemainingDistance also reads 0 without a path, which would count
// as an arrival.
bool NavMeshAgent::HasArrived() const { return hasPath_ && RemainingDistance() <= stoppingDistance_; }

void NavMeshAgent::Warp(Vector3 position) {
    if (!Finite(position) || !transform()) return;
    transform()->SetPosition(position);
    // With the path kept, the next Advance would walk from the new point back towards the old
    // destination.
    ResetPath();
}

void NavMeshAgent::Advance(float dt) {
    // Cleared first, so every early return below reports a halted agent.
    velocity_ = Vector3::Zero();
    Transform* t = transform();
    if (!t || !hasPath_ || stopped_ || !(dt > 0)) return;
    Vector3 position = t->Position();
    Vector3 toGo = destination_ - position;
    float distance = toGo.Magnitude();
    // With speed 3.5, dt 0.5, distance 2 and stopping distance 1 this is min(1.75, 1) = 1. Already
    // within the stopping distance it is zero or less, and that return also prevents a division by
    // a zero distance.
    float travel = std::min(speed_ * dt, distance - stoppingDistance_);
    if (travel <= 0) return;
    Vector3 direction = toGo / distance;
    // The last step lands exactly on the point, so the remaining distance reads 0.
    Vector3 next = travel >= distance ? destination_ : position + direction * travel;
    t->SetPosition(next);
    velocity_ = direction * (travel / dt);
    // Only the horizontal part turns the agent, so it stays upright; a purely vertical step has no
    // heading and leaves the rotation alone.
    Vector3 flat{direction.x, 0, direction.z};
    if (updateRotation_ && flat.Normalized() != Vector3::Zero()) t->SetRotation(Quaternion::LookRotation(flat));
}

void NavMeshAgent::OnEnable() {
    // Leaving the list first keeps one entry per agent; a second would move it twice a frame.
    Forget(this);
    S().enabled.push_back(this);
}

void NavMeshAgent::OnDisable() {
    Forget(this);
    velocity_ = Vector3::Zero();
}

namespace Detail {
std::unique_ptr<ContextPart> MakeNavigationPart() { return std::make_unique<AgentList>(); }
}  // namespace Detail

}  // namespace Engine
