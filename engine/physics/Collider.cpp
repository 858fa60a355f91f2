/*
 * Registers colliders with the physics world on enable and takes them out on disable; in between,
 * setting changes only flag the collider there.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

using PhysicsDetail::PhysicsWorld;

// rec_ and recEpoch_ are left at their defaults, so the copy doesn't share the original's world
// record.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), groundMaterial_(other.groundMaterial_) {}

Collider::~Collider() = default;

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(this); }

void Collider::OnDisable() {
    if (auto* w = PhysicsWorld::IfExists()) w->RemoveCollider(this);
}

void Collider::MarkShapeChanged() {
    if (auto* w = PhysicsWorld::IfExists()) w->ColliderChanged(this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    MarkShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    // A record still waiting to be placed may name an old body, so it isn't asked; the walk below
    // starts at the collider's own object and takes the nearest enabled body.
    if (auto* w = PhysicsWorld::IfExists())
        if (auto* rec = w->Rec(this); rec && !rec->placeDirty) return rec->body ? rec->body->rb : nullptr;
    // Not placed yet: the same rule the world applies.
    for (SceneObject* o = gameObject(); o; o = o->Parent())
        for (Rigidbody* rb : o->GetComponents<Rigidbody>())
            if (rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

int Collider::Layer() const { return gameObject() ? gameObject()->Layer() : 0; }

void MeshCollider::SetConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    MarkShapeChanged();
}

}  // namespace Engine
