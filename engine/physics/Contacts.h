#pragma once
// Contact messages. After each fixed step the physics world delivers, to every component that
// implements IContactHandler on a touching collider's object and, when it differs, on the object
// of the collider's rigid body (enabled or not, while the object is active):
//  - trigger enter and exit between a trigger and any other collider, when at least one of the
//    two has a rigid body (kinematic counts); there is no trigger stay;
//  - collision enter on the first step two solid colliders touch (at least one of them on a
//    non-kinematic body), stay on every later step while they touch, exit on the first step
//    they no longer do.
// Order within a step: every exit, then every enter, then every stay; within each group pairs go
// by the lower collider instance id, then the higher; within a pair the collider with the lower
// id hears first; for one collider its object's components in attachment order come before
// those of its body's object. A collider that is disabled, deactivated or destroyed while
// touching sends no exit, and neither side hears of it again. A handler added while its collider
// already touches something hears that contact begin at the next step.
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;

struct ContactPoint {
    Vector3 point;       // world space, between the two surfaces
    Vector3 normal;      // unit, pointing from the other collider towards this one
    float separation = 0;  // negative when the shapes overlap
};

// What one side of a collision learns about the other.
struct Collision {
    Ref<Collider> collider;        // the other collider
    Ref<Rigidbody> rigidbody;      // its rigid body; null when it is static
    Ref<SceneObject> gameObject;   // the other collider's object
    Ref<Collider> thisCollider;    // the receiving side's own collider
    // The touching points this step; empty on exit. The first is "the first contact point".
    std::vector<ContactPoint> contacts;
    // Velocity of the other body minus this body's, taken before the step that reported it.
    Vector3 relativeVelocity;
};

// Implemented by components that want contact messages (found by dynamic_cast).
// Every method has an empty default; exceptions are logged and delivery goes on.
class IContactHandler {
public:
    virtual ~IContactHandler() = default;
    // other: the collider that entered or left; valid for the call.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

}  // namespace Engine
