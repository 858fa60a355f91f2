#pragma once
// Virtual cameras and the brain that follows them. After late update the live, enabled virtual
// camera with the highest priority places the main camera (Camera::Main()); ties go to the one
// enabled most recently. Headless the switch between cameras is immediate. Main thread only.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Engine {

// Where a virtual camera wants the main camera to be.
struct CameraPose {
    Vector3 position;
    Quaternion rotation;
};

class VirtualCamera : public Component {
public:
    VirtualCamera();
    // A copy has the same settings; it counts as enabled when it is first enabled itself.
    VirtualCamera(const VirtualCamera& other);
    ~VirtualCamera() override;

    // Higher wins; read at every brain update.
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    // Position source: the target's position plus FollowOffset; none (or a dead target) uses the
    // camera's own position.
    Transform* Follow() const { return follow_.Get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    // Rotation source: the camera faces this target; none uses the camera's own rotation.
    Transform* LookAt() const { return lookAt_.Get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }
    // World-space offset from the follow target.
    Vector3 FollowOffset() const { return followOffset_; }
    void SetFollowOffset(Vector3 offset) { followOffset_ = offset; }
    // Smooth time (scaled seconds) for trailing a moving follow target; 0 follows exactly.
    // A camera that has just become live always starts exactly on its pose.
    float Damping() const { return damping_; }
    void SetDamping(float seconds) { damping_ = seconds < 0 ? 0 : seconds; }

    // True when this camera placed the main camera at the last brain update.
    bool IsLive() const;

    // The pose this camera asks for right now, before damping. Subclasses place it their own way.
    virtual CameraPose ComputePose() const;

    // The camera chosen at the last brain update, or null.
    static VirtualCamera* Live();
    // Chooses the live camera and places the main camera; the player loop runs it after late
    // update. Without a main camera it only records the choice.
    static void UpdateBrain();

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Faces the look-at target from position, else keeps fallback.
    CameraPose Aim(Vector3 position, Quaternion fallback) const;

private:
    int priority_ = 10;
    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    Vector3 followOffset_;
    float damping_ = 0;
    // Order of the last enable, for ties.
    uint64_t enabledSequence_ = 0;
    Vector3 dampedPosition_;
    Vector3 dampVelocity_;
};

}  // namespace Engine
