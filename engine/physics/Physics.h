#pragma once
// Scene queries, layers and world settings of the one physics world shared by all loaded scenes.
// The world steps once per fixed step by the fixed step length (none at time scale 0); gravity
// is (0, -9.81, 0). Queries see the world as of the last step plus any colliders added or
// changed since (their transforms are read when they are added). The world belongs to the engine
// context: a new context starts with an empty one at the default settings. Main thread only.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Contacts.h"

namespace Engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// One query hit.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;      // unit, facing the query
    float distance = 0;  // along the cast from its start
    // UV at the point, interpolated over the hit triangle of a mesh collider with UVs; (0, 0) otherwise.
    Vector2 textureCoord;
    int triangleIndex = -1;  // the hit triangle of a mesh collider, else -1
    Ref<Engine::Collider> collider;

    // The collider's rigid body (null when static), its object and transform; null once it is gone.
    Rigidbody* AttachedRigidbody() const;
    SceneObject* GameObject() const;
    Transform* GetTransform() const;
};

class Physics {
public:
    // Bit n of a layer mask stands for layer n.
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
    static constexpr uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

    // The nearest hit of a ray within maxDistance; false (hit untouched) when nothing is hit or the
    // direction is zero. A ray that starts inside a collider does not hit that collider.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider the ray crosses, one hit each (its nearest), nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = AllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    // Every collider a sphere swept along the ray meets, one hit each, nearest first.
    static std::vector<RaycastHit> SphereCastAll(Vector3 origin, float radius, Vector3 direction,
                                                 float maxDistance = Mathf::Infinity, uint32_t layerMask = AllLayers,
                                                 QueryTriggers triggers = QueryTriggers::Collide);
    // Sweeps a box (half extents, orientation) from center along direction and writes its hits,
    // one per collider, nearest first, into results; returns how many it wrote (at most
    // results.size()). Entries past the count are left as they were. Once warm it allocates
    // nothing per call.
    static int BoxCast(Vector3 center, Vector3 halfExtents, Vector3 direction, std::span<RaycastHit> results,
                       Quaternion orientation = Quaternion::Identity(), float maxDistance = Mathf::Infinity,
                       uint32_t layerMask = AllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    // Colliders touching or inside the sphere, in instance-id order. Valid until the next step.
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    // Collision matrix: colliders on layers a and b neither collide nor trigger each other while
    // ignored (queries use masks, not the matrix). Layers outside 0-31 are ignored.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static Vector3 Gravity();
    static void SetGravity(Vector3 g);

    // Pushes transforms moved by code to the physics world now rather than at the next step.
    static void SyncTransforms();
};

}  // namespace Engine
