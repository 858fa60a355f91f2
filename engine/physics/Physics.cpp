/*
 * Gives static access to the one physics world for queries, layer pairs and gravity. Ray and
 * overlap queries are forwarded as they are, while the shape casts first check their sizes and
 * build a temporary Bullet shape on the stack for ConvexSweep. A hit keeps a Ref to its collider
 * and looks up the body, object and transform when asked, so the answer is null once the collider
 * is gone.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

using PhysicsDetail::PhysicsWorld;

Rigidbody* RaycastHit::AttachedRigidbody() const {
    Collider* c = collider.Get();
    return c ? c->AttachedRigidbody() : nullptr;
}

SceneObject* RaycastHit::GameObject() const {
    Collider* c = collider.Get();
    return c ? c->gameObject() : nullptr;
}

Transform* RaycastHit::GetTransform() const {
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
    return PhysicsWorld::Instance().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::SphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                               uint32_t layerMask, QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    // Infinity and NaN end here with no hits. Zero and negative radii go on as a sphere of 0.0001,
    // which acts almost like a ray.
    if (!std::isfinite(radius)) return hits;
    btSphereShape sphere(std::max(1e-4f, radius));
    PhysicsWorld::Instance().ConvexSweep(sphere, origin, Quaternion::Identity(), direction, maxDistance, layerMask,
                                         triggers, {}, &hits);
    return hits;
}

int Physics::BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<RaycastHit> results,
                     Quaternion orientation, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
    // With no room for a hit there is nothing to report, so the sweep is skipped.
    if (results.empty()) return 0;
    // Signs are dropped and flat sides get a little thickness: (-0.5, 0, 2) becomes (0.5, 0.0001,
    // 2).
    btVector3 half(std::max(1e-4f, std::fabs(halfExtents.x)), std::max(1e-4f, std::fabs(halfExtents.y)),
                   std::max(1e-4f, std::fabs(halfExtents.z)));
    if (!std::isfinite(half.x()) || !std::isfinite(half.y()) || !std::isfinite(half.z())) return 0;
    btBoxShape box(half);
    float smallest = std::min({half.x(), half.y(), half.z()});
    // Bullet keeps a box's margin inside its extents, so a thin box needs a small one: with a
    // smallest half extent of 0.01 it is held to 0.005.
    if (box.getMargin() > smallest * 0.5f) box.setMargin(smallest * 0.5f);
    return PhysicsWorld::Instance().ConvexSweep(box, center, orientation, direction, maxDistance, layerMask, triggers,
                                                results, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, uint32_t layerMask, QueryTriggers triggers) {
    return PhysicsWorld::Instance().OverlapSphere(center, radius, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Instance().SetIgnoreLayers(a, b, ignore); }

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Layers outside the matrix count as not ignored. Inside it the answer is turned round, since
    // the world tells which layers meet.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsWorld::Instance().LayersMeet(a, b);
}

Vector3 Physics::Gravity() { return PhysicsWorld::Instance().Gravity(); }

void Physics::SetGravity(Vector3 g) { PhysicsWorld::Instance().SetGravity(g); }

void Physics::SyncTransforms() { PhysicsWorld::Instance().SyncTransforms(); }

}  // namespace Engine
