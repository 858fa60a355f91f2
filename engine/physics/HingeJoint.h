#pragma once
// A hinge between the rigid body on this object and a connected body (none = the world).
// Anchor and axis are in this object's local space; the connected anchor is worked out from the
// poses when the joint connects, and angles are measured from that pose. Removing (destroying or
// disabling) the joint frees the body.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Rigidbody;
namespace PhysicsDetail {
struct JointRec;
class PhysicsWorld;
}  // namespace PhysicsDetail

// Degrees about the axis, each in [-180, 180]; a lower above the upper is taken swapped.
struct JointLimits {
    float lower = 0.0f;
    float upper = 0.0f;
};

// Torque = force x (target - angle in radians) - damper x (angular speed about the axis).
struct JointSpring {
    float force = 0.0f;
    float damper = 0.0f;
    float targetPosition = 0.0f;  // degrees
};

class HingeJoint : public Component {
public:
    HingeJoint() = default;
    // A copy keeps the settings (the connected body is remapped inside a copied subtree).
    HingeJoint(const HingeJoint& other);
    ~HingeJoint() override;

    // Null connects to the world. Changing it reconnects from the current poses.
    Rigidbody* ConnectedBody() const { return connected_.Get(); }
    void SetConnectedBody(Rigidbody* body);

    Vector3 Anchor() const { return anchor_; }
    void SetAnchor(Vector3 a);
    Vector3 Axis() const { return axis_; }
    void SetAxis(Vector3 a);

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    JointLimits Limits() const { return limits_; }
    void SetLimits(JointLimits limits);

    bool UseSpring() const { return useSpring_; }
    void SetUseSpring(bool use) { useSpring_ = use; }
    JointSpring Spring() const { return spring_; }
    void SetSpring(JointSpring spring) { spring_ = spring; }

    // Force (N) beyond which the joint breaks: it stops acting and its component is destroyed.
    // Infinity by default.
    float BreakForce() const { return breakForce_; }
    void SetBreakForce(float force);

    // Degrees the body has turned about the axis since the joint connected (0 when not acting).
    float Angle() const;
    // True while the joint holds two simulated bodies (or a body and the world).
    bool IsConnected() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsDetail::PhysicsWorld;
    void Changed(bool reconnect);

    PhysicsDetail::JointRec* rec_ = nullptr;
    uint64_t recEpoch_ = 0;
    Ref<Rigidbody> connected_;
    Vector3 anchor_;
    Vector3 axis_ = Vector3::Right();
    bool useLimits_ = false;
    JointLimits limits_;
    bool useSpring_ = false;
    JointSpring spring_;
    float breakForce_ = Mathf::Infinity;
};

}  // namespace Engine
