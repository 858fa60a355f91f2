#pragma once
// A rigid body: simulated by the physics world while its object is active and it is enabled.
// A dynamic body writes its pose to its transform after each fixed step; a kinematic body follows
// its transform (moved by code) and pushes what it meets, moved by neither forces nor contacts.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace Engine {

namespace PhysicsDetail {
struct BodyRec;
class PhysicsWorld;
}  // namespace PhysicsDetail

enum class ForceMode {
    Force,          // mass x distance / s^2, applied over the next step
    Acceleration,   // distance / s^2 whatever the mass, over the next step
    Impulse,        // mass x distance / s, at once
    VelocityChange  // distance / s whatever the mass, at once
};

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    // A copy keeps the settings and velocities and is not in the physics world until enabled.
    Rigidbody(const Rigidbody& other);
    ~Rigidbody() override;

    // Kilograms; values below 1e-7 are taken as 1e-7. Default 1.
    float Mass() const { return mass_; }
    void SetMass(float mass);

    bool IsKinematic() const { return kinematic_; }
    void SetIsKinematic(bool kinematic);

    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);

    // Linear and angular damping per second (defaults 0 and 0.05).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);

    // No rotation from contacts, forces or torques; writing the angular velocity still works.
    bool FreezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);

    // World space; angular in radians per second. Writing wakes the body; a kinematic body
    // reads the velocity of its last move and ignores writes.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // Velocity of a world point carried by the body.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // The body's pose (its transform's when it is not simulated). Writing teleports the body and
    // its transform at once.
    Vector3 Position() const;
    void SetPosition(Vector3 p);
    Quaternion Rotation() const;
    void SetRotation(Quaternion q);
    // Moves the transform: a kinematic body travels there during the next step, pushing what it
    // meets; a dynamic one is teleported at that step.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    // Forces and torques (world space) act on a dynamic body during the next step; the impulse
    // modes change the velocity at once. Ignored on kinematic bodies and bodies not simulated.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something touches it, moves it or wakes it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsDetail::PhysicsWorld;
    PhysicsDetail::BodyRec* Rec() const;

    PhysicsDetail::BodyRec* rec_ = nullptr;
    uint64_t recEpoch_ = 0;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    bool freezeRotation_ = false;
    // Kept while the body is not simulated and handed over when it starts.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace Engine
