#pragma once
// Engine-internal: the context's Bullet world behind Rigidbody, Collider, HingeJoint and Physics.
// Nothing outside engine/physics includes this header.
//
// Mapping onto Bullet:
//  - a Rigidbody is one btRigidBody whose shape is its single collider's shape (when that collider
//    sits on the body's object with no offset) or a compound of its solid convex colliders;
//  - a trigger under a body, and a non-convex mesh under a kinematic body, get a collision object
//    of their own (a "satellite") that follows the body, because Bullet sets contact response
//    and concave shapes per object, not per compound child;
//  - a collider without a body is a static collision object.
// Every collision object's user pointer is an ObjectTag; every collider shape's user pointer is
// its ColliderRec, which resolves compound children in contacts and queries.
//
// Transform sync: the world watches the transforms of objects with a body or collider and of
// their ancestors (Detail::TransformWatch). A step visits only the transforms written since the
// last one, with their watched subtrees, so still objects, static or sleeping, cost nothing.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace Engine::Detail {
class TransformWatch;
}  // namespace Engine::Detail

namespace Engine::PhysicsDetail {

// Which pairs the broadphase lets through depends on these (see CategoriesMeet).
enum class Category : uint8_t { Dynamic, Kinematic, Static, BodyTrigger, StaticTrigger };

struct BodyRec;
struct ColliderRec;

struct ObjectTag {
    BodyRec* body = nullptr;          // the body it moves with; null when static
    ColliderRec* collider = nullptr;  // the one collider it carries; null for a compound body
    uint32_t layers = 0;              // bit set of its colliders' layers
    uint32_t collidesWith = 0;        // layers the matrix lets those meet
    Category category = Category::Static;
    bool trigger = false;
};

enum class Placement { None, Static, Child, Satellite, Ignored };

// Scaled triangle data a mesh shape is built from (and UVs are looked up in).
struct MeshData {
    std::shared_ptr<const CollisionMesh> source;
    std::vector<btScalar> vertices;  // scaled, xyz per vertex
    std::vector<int> indices;        // valid triangles only
    std::vector<int> sourceTriangle; // shape triangle -> source triangle
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderRec {
    Collider* collider = nullptr;
    SceneObject* owner = nullptr;  // a component never changes objects
    int32_t id = 0;
    uint64_t serial = 0;
    size_t slot = 0;  // index in colliders_
    Placement placement = Placement::None;
    BodyRec* body = nullptr;
    bool placeDirty = true;
    bool shapeDirty = true;
    bool poseDirty = false;  // listed in posed_ while set
    bool queuedPlace = false;  // listed in toPlace_
    uint32_t seenStamp = 0;    // the observation that last listed it
    bool warnedNonConvex = false;
    // What the last observation saw (frame: relative to the body object, or world when static).
    Vector3 framePos;
    Quaternion frameRot;
    Vector3 scale = Vector3::One();
    int layer = 0;
    bool trigger = false;
    btTransform shapeFrame = btTransform::getIdentity();  // frame x centre offset, in body or world space
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> mesh;
    std::unique_ptr<btCollisionObject> object;  // static or satellite object
    bool objectIsBody = false;                  // object is a btRigidBody (kinematic concave satellite)
    int childIndex = -1;
    ObjectTag tag;
    // Handler lookup cache, keyed by the component lists it was computed from.
    size_t handlerKey[5] = {~size_t(0), 0, 0, 0, 0};
    bool hasHandlers = false;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    SceneObject* owner = nullptr;
    int32_t id = 0;
    uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    std::vector<ColliderRec*> children;  // compound children, by serial
    std::vector<ColliderRec*> attached;  // every collider whose body this is, any placement
    ObjectTag tag;
    bool inWorld = false;
    bool dirty = true;  // listed in toRebuild_ while set
    bool queuedRebuild = false;
    uint32_t seenStamp = 0;
    bool kinematic = false;
    bool activeBeforeStep = false;
    Vector3 cachedPos;  // the transform pose at the last sync
    Quaternion cachedRot;
    Vector3 preVelocity;
};

// What the world keeps per object that carries bodies or colliders.
struct ObjectRecs {
    std::vector<BodyRec*> bodies;  // registration order; the first one is the object's body
    std::vector<ColliderRec*> colliders;
    // The local scale and parent when the object's transform was last looked at.
    Vector3 scale = Vector3::One();
    int32_t parentId = 0;
};

struct JointRec {
    HingeJoint* joint = nullptr;
    std::unique_ptr<btHingeConstraint> constraint;
    BodyRec* own = nullptr;
    BodyRec* connected = nullptr;
    bool dirty = true;
    bool warned = false;
    bool broken = false;
    btVector3 axisLocal{1, 0, 0};
};

// One touching point gathered after a step, for a pair whose colliders have handlers.
struct PointRef {
    uint64_t key;  // lower collider id << 32 | higher
    ColliderRec* lo;
    ColliderRec* hi;
    const btPersistentManifold* manifold;
    int index;
    bool loIsBody0;
};

// A pair that touched on the last step.
struct PairState {
    Ref<Collider> lo, hi;
    bool trigger = false;
    uint32_t stamp = 0;
};

// A query hit before it becomes a RaycastHit.
struct RawHit {
    ColliderRec* rec;
    float fraction;
    btVector3 point;
    btVector3 normal;
    int triangle;
};

enum class MessageKind { TriggerEnter, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };

// One message to one side; collision is an index into the step's collision records.
struct Message {
    MessageKind kind;
    Ref<Collider> self, other;
    int collision = -1;
};

class PhysicsWorld {
public:
    // The live context's world, made on first use; its fixed step is hooked by the context.
    // Main thread only; needs a live context.
    static PhysicsWorld& Instance();
    // Null when the live context has made no world yet, or when no context is live.
    static PhysicsWorld* IfExists();
    // Changes each time a world is made (in any context), so components can tell their record is stale.
    static uint64_t Epoch();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    ColliderRec* Rec(const Collider* c) const;

    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    BodyRec* Rec(const Rigidbody* rb) const;

    void AddJoint(HingeJoint* j);
    void RemoveJoint(HingeJoint* j);
    void JointChanged(HingeJoint* j, bool reconnect);
    JointRec* Rec(const HingeJoint* j) const;
    float JointAngle(const JointRec& j) const;

    // One fixed step of dt seconds.
    void Step(float dt);
    // Observes transforms, applies structural changes and pushes poses (no step).
    void SyncTransforms();

    // Queries (see Physics.h).
    bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask, QueryTriggers triggers, RaycastHit& hit);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask,
                                       QueryTriggers triggers);
    // Sweeps shape along dir; hits (one per collider, nearest first) go to out, or to all when given.
    int ConvexSweep(const btConvexShape& shape, Vector3 origin, Quaternion rot, Vector3 dir, float maxDistance,
                    uint32_t mask, QueryTriggers triggers, std::span<RaycastHit> out, std::vector<RaycastHit>* all);
    std::vector<Collider*> OverlapSphere(Vector3 center, float radius, uint32_t mask, QueryTriggers triggers);

    void SetIgnoreLayers(int a, int b, bool ignore);
    bool LayersMeet(int a, int b) const { return (matrix_[a & 31] >> (b & 31)) & 1u; }
    Vector3 Gravity() const;
    void SetGravity(Vector3 g);

    // Used by the Bullet callbacks.
    bool PairAllowed(const ObjectTag& a, const ObjectTag& b) const;
    bool TagPasses(const ObjectTag& tag, uint32_t mask, QueryTriggers triggers) const;
    // The collider a query hit on this object, and the hit triangle of a concave mesh (else -1).
    ColliderRec* ResolveHit(const ObjectTag& tag, const btCollisionWorld::LocalShapeInfo* info, int& triangle) const;

private:
    BodyRec* FindBody(SceneObject* obj) const;
    BodyRec* BodyOn(const SceneObject* obj) const;
    ObjectRecs& RecsOf(SceneObject* obj);
    void DropRecs(SceneObject* obj);
    // Watches obj's transform and those above it, up to the first one already watched.
    void WatchUp(SceneObject* obj);
    bool Watched(const SceneObject* obj) const;
    // Calls f on the records of obj and of every watched object below it.
    template <class F>
    void ForTree(SceneObject* obj, F&& f);
    // Lists what a write of obj's transform may have moved (recs: obj's own, if any); false
    // when no record is at or below obj.
    bool VisitWritten(SceneObject* obj, ObjectRecs* recs, bool bodiesOnly);
    void Unwatch(SceneObject* obj);
    void QueuePlace(ColliderRec& r);
    void QueueRebuild(BodyRec& b);
    void QueuePose(ColliderRec& r);
    void SetBody(ColliderRec& r, BodyRec* b);
    void ApplyLayer(ColliderRec& r, int layer);
    void Observe();
    void Flush();
    void PushPoses();
    struct Seen {
        BodyRec* body = nullptr;
        Vector3 pos;
        Quaternion rot;
        Vector3 scale = Vector3::One();
        int layer = 0;
    };
    Seen See(const ColliderRec& r) const;
    void TakeSeen(ColliderRec& r, const Seen& s);
    void ApplySeen(ColliderRec& r, const Seen& s);
    void ReAdd(ColliderRec& r);
    void Place(ColliderRec& r);
    void Unplace(ColliderRec& r);
    void BuildShape(ColliderRec& r);
    void RebuildBody(BodyRec& b);
    void RemoveBodyFromWorld(BodyRec& b);
    void RebuildJoint(JointRec& j);
    void DropJointConstraint(JointRec& j);
    void UpdateSatellite(ColliderRec& r, bool teleport);
    void UpdateTag(ObjectTag& tag);
    void ApplySprings();
    void WriteBack();
    void GatherContacts();
    void Deliver();
    void PurgePairs(int32_t colliderId);
    bool HasHandlers(ColliderRec& r);
    void RefreshAabbs();
    // Wakes the dynamic bodies whose bounds overlap this object's (it moved or is going away).
    void WakeAround(const btCollisionObject& o);
    void FillHit(ColliderRec& r, int triangle, const btVector3& point, const btVector3& normal, float distance,
                 RaycastHit& hit) const;
    btTransform ShapeWorldFrame(const ColliderRec& r) const;
    // The cast length: maxDistance, cut to where the cast leaves the world's bounds (keeps precision).
    float ClipLength(const btVector3& from, const btVector3& dir, float maxDistance, float extent) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderRec>> colliders_;  // registration order; null where removed
    size_t removedColliders_ = 0;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<JointRec>> joints_;
    std::unordered_map<const SceneObject*, ObjectRecs> objects_;
    uint64_t nextSerial_ = 1;

    // Transform sync, and the work lists it fills (each entry flagged on its record).
    std::shared_ptr<Detail::TransformWatch> watch_;
    std::vector<Transform*> written_;
    uint32_t observeStamp_ = 0;
    std::vector<ColliderRec*> seen_;       // to observe this step
    std::vector<BodyRec*> moved_;          // transform chain written: pose compared this step
    std::vector<ColliderRec*> posed_;      // poseDirty
    std::vector<ColliderRec*> toPlace_;    // queuedPlace
    std::vector<BodyRec*> toRebuild_;      // queuedRebuild
    bool structDirty_ = false;
    bool refilterAll_ = false;
    bool aabbsStale_ = false;
    float lastDt_ = 0.02f;
    uint32_t matrix_[32];

    // Contact tracking.
    uint32_t stepStamp_ = 0;
    std::vector<PointRef> points_;
    std::unordered_map<uint64_t, PairState> pairs_;
    std::vector<Message> messages_;
    std::vector<Collision> collisions_;
    std::vector<RawHit> raw_;
    std::vector<std::pair<int, BodyRec*>> deferred_;
};

}  // namespace Engine::PhysicsDetail
