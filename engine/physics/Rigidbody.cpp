/*
 * Routes each call on a body either to its live Bullet object or to values kept in the component,
 * depending on whether Rec() finds a record in the physics world. Enabling registers the component
 * and disabling removes it. Most setting changes are stored here first, then reported to the world
 * through BodyChanged. Velocities, forces and teleports act on the Bullet body directly, while the
 * Move calls write just the transform and leave the rest to the next sync.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::BodyRec;
using PhysicsDetail::FromBt;
using PhysicsDetail::FromBtRot;
using PhysicsDetail::PhysicsWorld;
using PhysicsDetail::ToBt;
using PhysicsDetail::ToBtRot;

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Velocities are read through the accessors, since the source's fields can be stale while it is
// simulated. rec_ and recEpoch_ keep their defaults, so the copy does not share the source's
// record.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      kinematic_(other.kinematic_),
      useGravity_(other.useGravity_),
      freezeRotation_(other.freezeRotation_),
      velocity_(other.Velocity()),
      angularVelocity_(other.AngularVelocity()) {}

Rigidbody::~Rigidbody() = default;

// Uses IfExists so that a mere read or setter call does not create a world.
BodyRec* Rigidbody::Rec() const {
    auto* w = PhysicsWorld::IfExists();
    return w ? w->Rec(this) : nullptr;
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().AddBody(this); }

void Rigidbody::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveBody(this);
}

void Rigidbody::SetMass(float mass) {
    if (!std::isfinite(mass)) return;
    // NaN has to be rejected before this, because std::max(NaN, 1e-7f) returns NaN. The floor also
    // keeps a mass of 0 from reaching Bullet, where it means a static body.
    mass = std::max(mass, 1e-7f);
    if (mass == mass_) return;
    mass_ = mass;
    // A non-null record implies a world exists, so the second IfExists needs no check.
    if (Rec()) PhysicsWorld::IfExists()->BodyChanged(this);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (Rec()) PhysicsWorld::IfExists()->BodyChanged(this);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (Rec()) PhysicsWorld::IfExists()->BodyChanged(this);
}

void Rigidbody::SetDrag(float drag) {
    if (!std::isfinite(drag) || drag == drag_) return;
    drag_ = std::max(0.0f, drag);
    if (Rec()) PhysicsWorld::IfExists()->BodyChanged(this);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag == angularDrag_) return;
    angularDrag_ = std::max(0.0f, drag);
    if (Rec()) PhysicsWorld::IfExists()->BodyChanged(this);
}

void Rigidbody::SetFreezeRotation(bool freeze) {
    if (freeze == freezeRotation_) return;
    freezeRotation_ = freeze;
    // Set on the body directly, with no BodyChanged. A factor of 0 cancels the angular effect of
    // torques and contacts but does not clear spin already present.
    if (BodyRec* b = Rec()) b->body->setAngularFactor(freeze ? 0.0f : 1.0f);
}

Vector3 Rigidbody::Velocity() const {
    BodyRec* b = Rec();
    return b ? FromBt(b->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (!Finite(v)) return;
    BodyRec* b = Rec();
    if (!b) {
        velocity_ = v;
        return;
    }
    if (kinematic_) return;
    b->body->setLinearVelocity(ToBt(v));
    // Writing zero does not wake a sleeping body; other values must, or the new velocity would not
    // be integrated.
    if (!(v == Vector3::Zero())) b->body->activate(true);
}

Vector3 Rigidbody::AngularVelocity() const {
    BodyRec* b = Rec();
    return b ? FromBt(b->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!Finite(w)) return;
    BodyRec* b = Rec();
    if (!b) {
        angularVelocity_ = w;
        return;
    }
    if (kinematic_) return;
    b->body->setAngularVelocity(ToBt(w));
    if (!(w == Vector3::Zero())) b->body->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    BodyRec* b = Rec();
    if (!b) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - transform()->Position());
    // Bullet expects the offset from the body's origin in world axes, despite the "local" in the
    // name. Spin (0,0,2) at offset (1,0,0) adds (0,2,0) to the linear velocity.
    return FromBt(b->body->getVelocityInLocalPoint(ToBt(worldPoint) - b->body->getWorldTransform().getOrigin()));
}

Vector3 Rigidbody::Position() const {
    BodyRec* b = Rec();
    return b ? FromBt(b->body->getWorldTransform().getOrigin()) : transform()->Position();
}

Quaternion Rigidbody::Rotation() const {
    BodyRec* b = Rec();
    return b ? FromBtRot(b->body->getWorldTransform().getRotation()) : transform()->Rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!Finite(p)) return;
    transform()->SetPosition(p);
    BodyRec* b = Rec();
    if (!b) return;
    btTransform pose = b->body->getWorldTransform();
    pose.setOrigin(ToBt(p));
    b->body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the gap between these two poses, so both
    // move together to keep a teleport from reading as motion.
    b->body->setInterpolationWorldTransform(pose);
    b->body->activate(true);
    // Read back from the transform, so the next pose comparison sees its exact value and does not
    // take this write for another move.
    b->cachedPos = transform()->Position();
}

void Rigidbody::SetRotation(Quaternion q) {
    transform()->SetRotation(q);
    BodyRec* b = Rec();
    if (!b) return;
    btTransform pose = b->body->getWorldTransform();
    pose.setRotation(ToBtRot(q));
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->body->activate(true);
    b->cachedRot = transform()->Rotation();
}

void Rigidbody::MovePosition(Vector3 p) {
    // The body and cachedPos stay untouched, so Position() still returns the old pose until the
    // world syncs.
    if (Finite(p)) transform()->SetPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) { transform()->SetRotation(q); }

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    BodyRec* b = Rec();
    if (!b || kinematic_ || !Finite(force)) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b->body->applyCentralForce(f); break;
        // Multiplying by mass cancels Bullet's division by it: acceleration 3 on mass 2 becomes
        // force 6, which again yields 3.
        case ForceMode::Acceleration: b->body->applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: b->body->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b->body->applyCentralImpulse(f * mass_); break;
    }
    b->body->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    BodyRec* b = Rec();
    if (!b || kinematic_ || !Finite(force) || !Finite(worldPoint)) return;
    btVector3 f = ToBt(force);
    // The lever arm from the body's origin; force (0,1,0) at arm (1,0,0) also gives torque
    // (0,0,1).
    btVector3 rel = ToBt(worldPoint) - b->body->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: b->body->applyForce(f, rel); break;
        case ForceMode::Acceleration: b->body->applyForce(f * mass_, rel); break;
        case ForceMode::Impulse: b->body->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b->body->applyImpulse(f * mass_, rel); break;
    }
    b->body->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    BodyRec* b = Rec();
    if (!b || kinematic_ || !Finite(torque)) return;
    btVector3 t = ToBt(torque);
    btRigidBody& body = *b->body;
    switch (mode) {
        case ForceMode::Force: body.applyTorque(t); break;
        // The inverse of the inverse inertia tensor is the inertia itself, which cancels Bullet's
        // own multiplication by the inverse, as mass does for linear modes.
        case ForceMode::Acceleration: body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: body.applyTorqueImpulse(body.getInvInertiaTensorWorld().inverse() * t); break;
    }
    body.activate(true);
}

bool Rigidbody::IsSleeping() const {
    BodyRec* b = Rec();
    return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
    BodyRec* b = Rec();
    if (!b || kinematic_) return;
    // Cleared so that a later wake does not resume the old motion.
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (BodyRec* b = Rec(); b && !kinematic_) b->body->activate(true);
}

}  // namespace Engine
