#pragma once
// A navigation agent. Headless the path is the straight line to the destination, computed at once
// when the destination is set; the agent moves along it on scaled time when the player loop
// advances the agents, while it is not stopped, and halts at the stopping distance. Main thread
// only.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace Engine {

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    // A copy has the same settings and no path.
    NavMeshAgent(const NavMeshAgent& other);
    ~NavMeshAgent() override;

    // Units per second; negative values are taken as 0.
    float Speed() const { return speed_; }
    void SetSpeed(float speed);
    // The agent halts this far from the destination; 0 lets it reach the point itself.
    float StoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float distance);
    // When set (the default) the agent turns to face where it walks (about the up axis).
    bool UpdateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool update) { updateRotation_ = update; }

    // A stopped agent keeps its path and does not move; resuming goes on along it.
    bool IsStopped() const { return stopped_; }
    void SetIsStopped(bool stopped) { stopped_ = stopped; }

    // Computes the path at once. False, with an error line, on an agent that is disabled or whose
    // object is inactive; a destination that is not finite gives an invalid path and false.
    bool SetDestination(Vector3 destination);
    Vector3 Destination() const { return destination_; }
    // Drops the path; the agent stays where it is.
    void ResetPath();
    bool HasPath() const { return hasPath_; }
    // Always false headless: paths are computed at once.
    bool PathPending() const { return false; }
    NavMeshPathStatus PathStatus() const { return status_; }
    // Distance along the path still to go: the full length right after SetDestination, 0 only on
    // arrival; 0 without a path.
    float RemainingDistance() const;
    // A path whose remaining distance is within the stopping distance.
    bool HasArrived() const;
    // The velocity of the last movement step; zero while halted.
    Vector3 Velocity() const { return velocity_; }
    // Moves the agent to a point at once, dropping its path.
    void Warp(Vector3 position);

    // Moves by dt seconds; the player loop calls it with the scaled delta.
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float speed_ = 3.5f;
    float stoppingDistance_ = 0;
    bool updateRotation_ = true;
    bool stopped_ = false;
    bool hasPath_ = false;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathComplete;
    Vector3 destination_;
    Vector3 velocity_;
};

}  // namespace Engine
