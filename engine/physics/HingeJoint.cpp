/*
 * Keeps a hinge's settings and tells the physics world when they change. Changes to what or where
 * the joint attaches ask for a reconnect; limits and break force don't. Angle and connection state
 * are read from the joint's world record, so without one they are 0 and false.
 */
#include "engine/physics/HingeJoint.h"

#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

using PhysicsDetail::PhysicsWorld;

HingeJoint::HingeJoint(const HingeJoint& other)
    : Component(other),
      connected_(other.connected_),
      anchor_(other.anchor_),
      axis_(other.axis_),
      useLimits_(other.useLimits_),
      limits_(other.limits_),
      useSpring_(other.useSpring_),
      spring_(other.spring_),
      breakForce_(other.breakForce_) {}

HingeJoint::~HingeJoint() = default;

void HingeJoint::OnEnable() { PhysicsWorld::Instance().AddJoint(this); }

void HingeJoint::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveJoint(this);
}

void HingeJoint::Changed(bool reconnect) {
    if (auto* w = PhysicsWorld::IfExists()) w->JointChanged(this, reconnect);
}

void HingeJoint::SetConnectedBody(Rigidbody* body) {
    // Reconnecting measures angles from the current pose, so setting the same body again must not
    // reach Changed.
    if (connected_.Get() == body) return;
    connected_ = body;
    Changed(true);
}

void HingeJoint::SetAnchor(Vector3 a) {
    anchor_ = a;
    Changed(true);
}

void HingeJoint::SetAxis(Vector3 a) {
    axis_ = a;
    Changed(true);
}

void HingeJoint::SetUseLimits(bool use) {
    if (use == useLimits_) return;
    useLimits_ = use;
    Changed(false);
}

void HingeJoint::SetLimits(JointLimits limits) {
    limits_ = limits;
    Changed(false);
}

void HingeJoint::SetBreakForce(float force) {
    // NaN would make every later comparison with the force false; infinity passes and is the
    // default.
    if (std::isnan(force)) return;
    breakForce_ = force;
    Changed(false);
}

float HingeJoint::Angle() const {
    auto* w = PhysicsWorld::IfExists();
    auto* rec = w ? w->Rec(this) : nullptr;
    // The world works in radians: about 1.5708 comes back as 90.
    return rec ? w->JointAngle(*rec) * Mathf::Rad2Deg : 0.0f;
}

bool HingeJoint::IsConnected() const {
    auto* w = PhysicsWorld::IfExists();
    auto* rec = w ? w->Rec(this) : nullptr;
    return rec && rec->constraint != nullptr;
}

}  // namespace Engine
