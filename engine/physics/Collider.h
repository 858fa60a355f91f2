#pragma once
// Colliders: box, sphere, capsule and mesh. A collider belongs to the rigid body on its object or
// the nearest ancestor that has one (the colliders under one body form its compound shape);
// without a body it is static. Sizes follow the object's lossy scale. Changes made by code reach
// the physics world at the next fixed step (or Physics::SyncTransforms).
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/physics/CollisionMesh.h"

namespace Engine {

class Rigidbody;
namespace PhysicsDetail {
struct ColliderRec;
class PhysicsWorld;
}  // namespace PhysicsDetail

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule, Mesh };

    Collider() = default;
    // A copy keeps the settings and is not in the physics world until it is enabled.
    Collider(const Collider& other);
    ~Collider() override;

    // Which primitive this collider is.
    virtual Shape ShapeType() const = 0;

    // A trigger reports enter and exit instead of colliding.
    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with: on its object or the nearest active ancestor; null when static.
    Rigidbody* AttachedRigidbody() const;

    // The object's layer (0-31); tags are read from the object (Component::Tag). The world takes
    // a new layer when the collider is placed, when its transform or one above it is written, and
    // at every step for colliders on a body that moved; setting a layer marks no transform.
    int Layer() const;

    // Index of the ground material builders give this surface (wheels read it); 0 by default.
    int GroundMaterial() const { return groundMaterial_; }
    void SetGroundMaterial(int index) { groundMaterial_ = index; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Subclasses call this when a size, centre or mesh changes.
    void MarkShapeChanged();

private:
    friend class PhysicsDetail::PhysicsWorld;
    PhysicsDetail::ColliderRec* rec_ = nullptr;
    uint64_t recEpoch_ = 0;
    bool isTrigger_ = false;
    int groundMaterial_ = 0;
};

// An oriented box: centre and full size in the object's local space.
class BoxCollider : public Collider {
public:
    Shape ShapeType() const override { return Shape::Box; }
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; MarkShapeChanged(); }
    // Full edge lengths; negative values are taken as their magnitude.
    Vector3 Size() const { return size_; }
    void SetSize(Vector3 s) { size_ = s; MarkShapeChanged(); }

private:
    Vector3 center_;
    Vector3 size_ = Vector3::One();
};

// A sphere; the radius scales by the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    Shape ShapeType() const override { return Shape::Sphere; }
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; MarkShapeChanged(); }
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; MarkShapeChanged(); }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); the height includes both caps.
class CapsuleCollider : public Collider {
public:
    Shape ShapeType() const override { return Shape::Capsule; }
    Vector3 Center() const { return center_; }
    void SetCenter(Vector3 c) { center_ = c; MarkShapeChanged(); }
    float Radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r; MarkShapeChanged(); }
    float Height() const { return height_; }
    void SetHeight(float h) { height_ = h; MarkShapeChanged(); }
    // Values outside 0-2 are taken as 1 (Y).
    int Direction() const { return direction_; }
    void SetDirection(int axis) { direction_ = axis; MarkShapeChanged(); }

private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// A triangle mesh, shared with whoever else holds it. A non-convex mesh is allowed on static and
// kinematic bodies only: on a dynamic body it logs an error and takes no part in the simulation.
class MeshCollider : public Collider {
public:
    Shape ShapeType() const override { return Shape::Mesh; }
    const std::shared_ptr<const CollisionMesh>& SharedMesh() const { return mesh_; }
    // Replaces the collision mesh (null: the collider has no shape). Rebuilt at the next step.
    void SetSharedMesh(std::shared_ptr<const CollisionMesh> mesh) { mesh_ = std::move(mesh); MarkShapeChanged(); }
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

}  // namespace Engine
