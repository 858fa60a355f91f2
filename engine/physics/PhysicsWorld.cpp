/*
 * Keeps a Bullet world in step with the scene's colliders, bodies and hinge joints. Changes to
 * components only mark and queue records; Flush later places colliders and then rebuilds the
 * bodies they touched. Each step observes written transforms, flushes, pushes poses into Bullet,
 * simulates, writes results back to the transforms, and gathers and delivers contacts. A collider
 * becomes a static object, a child shape of its body, or a satellite: a separate object that
 * follows the body. Cached poses tell moves made by code from the world's own write-backs.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/base/ContextPart.h"
#include "engine/base/Log.h"
#include "engine/base/Signal.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsPart.h"

namespace Engine::PhysicsDetail {
namespace {

// Counts worlds over the whole process, like instance ids: a record made by the world of an
// earlier context never matches a later world.
uint64_t g_epoch = 0;

// Bullet marks static and kinematic objects; we decide pairs ourselves (see CategoriesMeet).
constexpr int kGroup = 1;
constexpr int kMask = -1;

// The table is symmetric, so the order of the arguments does not matter. Category values are used
// as indices and must stay in the order of the rows.
bool CategoriesMeet(Category a, Category b) {
    // Rows and columns: Dynamic, Kinematic, Static, BodyTrigger, StaticTrigger.
    static constexpr bool table[5][5] = {
        {true, true, true, true, true},     // a dynamic body meets everything
        {true, false, false, true, true},   // kinematic: no collisions with kinematic or static
        {true, false, false, true, false},  // static: only with something that has a body
        {true, true, true, true, true},     // a trigger on a body meets everything
        {true, true, false, true, false},   // a static trigger needs a body on the other side
    };
    return table[static_cast<int>(a)][static_cast<int>(b)];
}

// Replaces Bullet's group and mask test for pairs of tagged objects; the plain test remains for
// objects without a tag. Bullet asks when a pair is formed, so a later change of layers needs the
// object added again (see ReAdd).
struct Filter : btOverlapFilterCallback {
    explicit Filter(const PhysicsWorld* world) : world(world) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* t0 = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* t1 = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!t0 || !t1)
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
        return world->PairAllowed(*t0, *t1);
    }
    const PhysicsWorld* world;
};

// Compound children on layers the matrix keeps apart never touch.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* r0 = static_cast<const ColliderRec*>(s0->getUserPointer());
    auto* r1 = static_cast<const ColliderRec*>(s1->getUserPointer());
    PhysicsWorld* world = PhysicsWorld::IfExists();
    // A shape without a record is let through, for example the query sphere of OverlapSphere,
    // which has filters of its own.
    if (!world || !r0 || !r1) return true;
    return world->LayersMeet(r0->layer, r1->layer);
}

// The context's world and its fixed-step hook. The Bullet world itself is made on first use:
// most contexts (most tests) never touch physics.
struct PhysicsState final : ContextPart {
    PhysicsState() {
        // The lambda holds `this`, so the hook must be removed before the state is gone. The step
        // is skipped until something has asked for the world.
        hook = PlayerLoop::AddHook(LoopPhase::Physics, [this] {
            if (world) world->Step(Time::FixedDeltaTime());
        });
    }
    // Kept through Stop, when the scenes end, so bodies and colliders leave it as at any unload.
    ~PhysicsState() override {
        world.reset();
        PlayerLoop::RemoveHook(hook);
    }
    std::unique_ptr<PhysicsWorld> world;
    int hook = 0;
};

PhysicsState* StateOrNull() { return static_cast<PhysicsState*>(Detail::PartOrNull(ContextSlot::Physics)); }

// Compared exactly, with no tolerance: only then can a body use the shape directly, without a
// compound to hold the offset.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getBasis() == btMatrix3x3::getIdentity();
}

// A mesh has no centre setting, so it gives zero and its vertices stay where they are.
Vector3 CentreOf(const Collider& c) {
    switch (c.ShapeType()) {
        case Collider::Shape::Box: return static_cast<const BoxCollider&>(c).Center();
        case Collider::Shape::Sphere: return static_cast<const SphereCollider&>(c).Center();
        case Collider::Shape::Capsule: return static_cast<const CapsuleCollider&>(c).Center();
        case Collider::Shape::Mesh: break;
    }
    return {};
}

bool IsConcaveMesh(const Collider& c) {
    return c.ShapeType() == Collider::Shape::Mesh && !static_cast<const MeshCollider&>(c).Convex();
}

// Replaces NaN and infinity, which would otherwise spread through Bullet's bounds and solver.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

std::string PathOf(const Component* c) {
    return c && c->gameObject() ? c->gameObject()->Path() : std::string("?");
}

// A root has depth 0 and its child 1. WriteBack sorts by this so that parents are written before
// children.
int Depth(const SceneObject* o) {
    int d = 0;
    for (const SceneObject* p = o->Parent(); p; p = p->Parent()) ++d;
    return d;
}

// Zero stands for having no parent, so moving to the root also shows up as a change.
int32_t ParentId(const SceneObject* o) { return o->Parent() ? o->Parent()->GetInstanceID() : 0; }

// Records in registration order, the order the world has always made its changes in. Lists
// filled by write-backs come in that order already.
template <class Rec>
void SortBySerial(std::vector<Rec*>& recs) {
    auto bySerial = [](const Rec* a, const Rec* b) { return a->serial < b->serial; };
    if (!std::is_sorted(recs.begin(), recs.end(), bySerial)) std::sort(recs.begin(), recs.end(), bySerial);
}

}  // namespace

// ---- life ----

PhysicsWorld& PhysicsWorld::Instance() {
    // The world is made here on the first call; use IfExists where merely asking should not create
    // one.
    ENGINE_ASSERT_MAIN_THREAD("physics");
    auto& state = Detail::PartOf<PhysicsState>(ContextSlot::Physics);
    if (!state.world) state.world = std::make_unique<PhysicsWorld>();
    return *state.world;
}

PhysicsWorld* PhysicsWorld::IfExists() {
    PhysicsState* state = StateOrNull();
    return state ? state->world.get() : nullptr;
}

uint64_t PhysicsWorld::Epoch() { return g_epoch; }

PhysicsWorld::PhysicsWorld() {
    // Raised before any record is made, so pointers that components still hold from an earlier
    // world fail the epoch check in Rec.
    ++g_epoch;
    watch_ = std::make_shared<Detail::TransformWatch>();
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    filter_ = std::make_unique<Filter>(this);
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(btVector3(0, -9.81f, 0));
    // Static objects sleep and are refreshed by hand when code moves them.
    world_->setForceUpdateAllAabbs(false);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // These two callbacks are globals of the Bullet library, not members of this world, which is
    // why ChildPairAllowed looks the world up and the destructor clears them.
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    // All bits set: every layer meets every other until SetIgnoreLayers says otherwise.
    std::fill(std::begin(matrix_), std::end(matrix_), 0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
    // Transforms that outlive the world forget its list at their next write.
    watch_->Close();
    // Constraints refer to their bodies, so they go before the bodies are taken out.
    for (auto& j : joints_) DropJointConstraint(*j);
    // Walks from the back because removal changes the array; the indices still to be visited stay
    // valid.
    for (int i = world_->getNumCollisionObjects() - 1; i >= 0; --i) {
        btCollisionObject* o = world_->getCollisionObjectArray()[i];
        if (auto* b = btRigidBody::upcast(o))
            world_->removeRigidBody(b);
        else
            world_->removeCollisionObject(o);
    }
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

// ---- registration ----

ColliderRec* PhysicsWorld::Rec(const Collider* c) const {
    // A record counts only if it was made by the current world. The pointer alone proves nothing,
    // since components can outlive the world that set it.
    return c && c->rec_ && c->recEpoch_ == g_epoch ? c->rec_ : nullptr;
}
BodyRec* PhysicsWorld::Rec(const Rigidbody* rb) const {
    return rb && rb->rec_ && rb->recEpoch_ == g_epoch ? rb->rec_ : nullptr;
}
JointRec* PhysicsWorld::Rec(const HingeJoint* j) const {
    return j && j->rec_ && j->recEpoch_ == g_epoch ? j->rec_ : nullptr;
}

// Registers the collider and queues it; no shape or Bullet object is made until Flush. Adding it a
// second time does nothing.
void PhysicsWorld::AddCollider(Collider* c) {
    if (Rec(c)) return;
    auto rec = std::make_unique<ColliderRec>();
    ColliderRec& r = *rec;
    r.collider = c;
    r.owner = c->gameObject();
    r.id = c->GetInstanceID();
    r.serial = nextSerial_++;
    r.slot = colliders_.size();
    c->rec_ = rec.get();
    c->recEpoch_ = g_epoch;
    colliders_.push_back(std::move(rec));
    RecsOf(r.owner).colliders.push_back(&r);
    WatchUp(r.owner);
    QueuePlace(r);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderRec* r = Rec(c);
    if (!r) return;
    // Comes first, while the record and its shape are alive, because Bullet still points at both.
    Unplace(*r);
    PurgePairs(r->id);
    if (r->queuedPlace) std::erase(toPlace_, r);
    std::erase(posed_, r);
    std::erase(seen_, r);
    if (auto it = objects_.find(r->owner); it != objects_.end()) {
        std::erase(it->second.colliders, r);
        // Drops the object's entry if this was the last record on it; a body or another collider
        // keeps it.
        DropRecs(r->owner);
    }
    c->rec_ = nullptr;
    // Left as a gap and squeezed out now and then, so unloading many colliders stays linear.
    colliders_[r->slot].reset();
    // Squeezes once more than half of the slots are gaps: with 10 slots, the sixth removal does it
    // (12 > 10). Slots must be renumbered, since later removals index by them.
    if (++removedColliders_ * 2 > colliders_.size()) {
        std::erase(colliders_, nullptr);
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot = i;
        removedColliders_ = 0;
    }
}

// Both flags are set so that Place cannot take its short cut and builds a new shape, even if the
// collider stays in the same kind of place.
void PhysicsWorld::ColliderChanged(Collider* c) {
    if (ColliderRec* r = Rec(c)) {
        r->shapeDirty = true;
        r->placeDirty = true;
        QueuePlace(*r);
    }
}

// Makes the Bullet body at the transform's pose but does not add it to the world; the queued
// rebuild does that, with the real shape and mass. The mass and inertia given here only serve
// until then.
void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (Rec(rb)) return;
    auto b = std::make_unique<BodyRec>();
    b->rb = rb;
    b->owner = rb->gameObject();
    b->id = rb->GetInstanceID();
    b->serial = nextSerial_++;
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb->mass_, 1e-7f), nullptr, &b->empty, btVector3(1, 1, 1));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&b->tag);
    b->tag.body = b.get();
    Transform* t = rb->transform();
    // The cached pose is what PushPoses compares with later, so a new body does not look as if
    // code had just moved it.
    b->cachedPos = t->Position();
    b->cachedRot = t->Rotation();
    btTransform pose(ToBtRot(b->cachedRot), ToBt(b->cachedPos));
    b->body->setWorldTransform(pose);
    b->body->setInterpolationWorldTransform(pose);
    b->body->setLinearVelocity(ToBt(rb->velocity_));
    b->body->setAngularVelocity(ToBt(rb->angularVelocity_));
    ObjectRecs& recs = RecsOf(b->owner);
    if (!recs.bodies.empty())
        Log::Warning(fmt::format("[Physics] '{}' has more than one rigid body; its colliders follow the first",
                                 PathOf(rb)));
    // The first entry is the one BodyOn returns; later bodies on the same object get no colliders.
    recs.bodies.push_back(b.get());
    rb->rec_ = b.get();
    rb->recEpoch_ = g_epoch;
    BodyRec& added = *b;
    bodies_.push_back(std::move(b));
    WatchUp(added.owner);
    // Colliders below it may now belong to it.
    ForTree(added.owner, [this](ObjectRecs& below) {
        for (ColliderRec* c : below.colliders) {
            c->placeDirty = true;
            QueuePlace(*c);
        }
    });
    // Needed even without colliders: the rebuild is what puts the body in the world.
    QueueRebuild(added);
}

// Takes a body out and sets its colliders free to be placed again, perhaps under a body higher up.
// Its joints lose their constraints but stay registered.
void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyRec* b = Rec(rb);
    if (!b) return;
    // Keep the last velocities for when the body comes back.
    rb->velocity_ = FromBt(b->body->getLinearVelocity());
    rb->angularVelocity_ = FromBt(b->body->getAngularVelocity());
    // A copy, because SetBody erases from `b->attached` while this loop runs.
    const std::vector<ColliderRec*> attached = b->attached;
    for (ColliderRec* c : attached) {
        // Only satellites have a Bullet object of their own to remove. Children share the body's
        // object, which is taken out once below, so there is no need to unplace them one by one.
        if (c->placement == Placement::Satellite) Unplace(*c);
        c->placement = Placement::None;
        SetBody(*c, nullptr);
        c->childIndex = -1;
        c->placeDirty = true;
        QueuePlace(*c);
    }
    b->children.clear();
    // Done while the body still has its shape and pose, so that bodies resting on it wake up and
    // fall.
    if (b->inWorld) WakeAround(*b->body);
    RemoveBodyFromWorld(*b);
    for (auto& j : joints_)
        if (j->own == b || j->connected == b) {
            DropJointConstraint(*j);
            // Makes Step try the joint again. The test above must come before the drop, which
            // clears both body pointers.
            j->dirty = true;
        }
    // Colliders below it may now belong to a body above it, or to none.
    ForTree(b->owner, [this](ObjectRecs& below) {
        for (ColliderRec* c : below.colliders) {
            c->placeDirty = true;
            QueuePlace(*c);
        }
    });
    // Has to follow RemoveBodyFromWorld, which queues a rebuild; otherwise the queue would keep a
    // pointer to a freed record.
    if (b->queuedRebuild) std::erase(toRebuild_, b);
    std::erase(moved_, b);
    if (auto m = objects_.find(b->owner); m != objects_.end()) {
        std::erase(m->second.bodies, b);
        DropRecs(b->owner);
    }
    rb->rec_ = nullptr;
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](auto& p) { return p.get() == b; });
    if (it != bodies_.end()) bodies_.erase(it);
}

// Settings such as mass, drag and gravity are applied together by the rebuild, so several changes
// before the next Flush cost only one.
void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    BodyRec* b = Rec(rb);
    if (!b) return;
    QueueRebuild(*b);
    // A mesh's placement depends on whether its body is kinematic.
    for (ColliderRec* c : b->attached) {
        c->placeDirty = true;
        QueuePlace(*c);
    }
}

// Only registers the joint. Step makes the constraint, once the bodies it needs are in the world.
void PhysicsWorld::AddJoint(HingeJoint* j) {
    if (Rec(j)) return;
    auto rec = std::make_unique<JointRec>();
    rec->joint = j;
    j->rec_ = rec.get();
    j->recEpoch_ = g_epoch;
    joints_.push_back(std::move(rec));
}

// The constraint is removed from Bullet before the record that owns it is erased.
void PhysicsWorld::RemoveJoint(HingeJoint* j) {
    JointRec* r = Rec(j);
    if (!r) return;
    DropJointConstraint(*r);
    j->rec_ = nullptr;
    auto it = std::find_if(joints_.begin(), joints_.end(), [&](auto& p) { return p.get() == r; });
    if (it != joints_.end()) joints_.erase(it);
}

// With `reconnect` the whole constraint is made anew in the next step; otherwise limits and break
// force are changed in place. Without a constraint there is nothing to change, since RebuildJoint
// calls this once it has made one.
void PhysicsWorld::JointChanged(HingeJoint* j, bool reconnect) {
    JointRec* r = Rec(j);
    if (!r) return;
    if (reconnect) {
        r->dirty = true;
        return;
    }
    if (!r->constraint) return;
    if (j->UseLimits()) {
        JointLimits l = j->Limits();
        // Limits given in the wrong order are swapped. Because of the sign change, -30 to 90
        // degrees goes to Bullet as -90 to 30, in radians.
        float lo = Mathf::Clamp(std::min(l.lower, l.upper), -180.0f, 180.0f) * Mathf::Deg2Rad;
        float hi = Mathf::Clamp(std::max(l.lower, l.upper), -180.0f, 180.0f) * Mathf::Deg2Rad;
        // Bullet's hinge angle runs the other way round (see JointAngle).
        r->constraint->setLimit(-hi, -lo, 1.0f);
    } else {
        // Bullet leaves the hinge free when the lower limit is above the upper.
        r->constraint->setLimit(1.0f, -1.0f);
    }
    float force = j->BreakForce();
    // Bullet compares impulses, so the force is multiplied by the step length: 100 over 0.02 s
    // gives a threshold of 2. A force that is not finite means the joint does not break. Step sets
    // `lastDt_` before it rebuilds joints, so new constraints use the current step.
    r->constraint->setBreakingImpulseThreshold(std::isfinite(force) ? std::max(0.0f, force) * lastDt_ : SIMD_INFINITY);
    // `own` is set whenever there is a constraint: the two are set and cleared together.
    r->own->body->activate(true);
}

float PhysicsWorld::JointAngle(const JointRec& j) const {
    // Bullet measures body B against A the opposite way to a turn of B about the axis.
    return j.constraint ? -j.constraint->getHingeAngle() : 0.0f;
}

// The nearest body wins, starting with the object itself.
BodyRec* PhysicsWorld::FindBody(SceneObject* obj) const {
    for (SceneObject* o = obj; o; o = o->Parent())
        if (BodyRec* b = BodyOn(o)) return b;
    return nullptr;
}

BodyRec* PhysicsWorld::BodyOn(const SceneObject* obj) const {
    auto it = objects_.find(obj);
    return it != objects_.end() && !it->second.bodies.empty() ? it->second.bodies.front() : nullptr;
}

// A new entry remembers the object's scale and parent. Observe compares them later to tell a plain
// move from a change that affects the frames below.
ObjectRecs& PhysicsWorld::RecsOf(SceneObject* obj) {
    auto [it, made] = objects_.try_emplace(obj);
    if (made) {
        it->second.scale = obj->transform()->LocalScale();
        it->second.parentId = ParentId(obj);
    }
    return it->second;
}

void PhysicsWorld::DropRecs(SceneObject* obj) {
    auto it = objects_.find(obj);
    if (it != objects_.end() && it->second.bodies.empty() && it->second.colliders.empty()) objects_.erase(it);
}

// Keeps the collider's pointer and the body's `attached` list in agreement, so body changes go
// through here. `attached` also holds satellites and ignored colliders, while `children` holds
// only those that make up the body's own shape.
void PhysicsWorld::SetBody(ColliderRec& r, BodyRec* b) {
    if (r.body == b) return;
    if (r.body) std::erase(r.body->attached, &r);
    r.body = b;
    if (b) b->attached.push_back(&r);
}

// The flag keeps a record from being listed twice. `structDirty_` must be set even so, or Flush
// would return at once.
void PhysicsWorld::QueuePlace(ColliderRec& r) {
    structDirty_ = true;
    if (r.queuedPlace) return;
    r.queuedPlace = true;
    toPlace_.push_back(&r);
}

void PhysicsWorld::QueueRebuild(BodyRec& b) {
    b.dirty = true;
    structDirty_ = true;
    if (b.queuedRebuild) return;
    b.queuedRebuild = true;
    toRebuild_.push_back(&b);
}

// `poseDirty` also says that the record is listed. Unplace and RebuildBody may clear it and leave
// the entry behind; PushPoses skips such entries.
void PhysicsWorld::QueuePose(ColliderRec& r) {
    if (r.poseDirty) return;
    r.poseDirty = true;
    posed_.push_back(&r);
}

// ---- watching transforms ----

bool PhysicsWorld::Watched(const SceneObject* obj) const { return watch_->Watches(*obj->transform()); }

// Watches the object and its ancestors, since moving any of them moves the colliders below.
void PhysicsWorld::WatchUp(SceneObject* obj) {
    for (SceneObject* x = obj; x; x = x->Parent()) {
        if (Watched(x)) {
            // Everything above a watched transform is watched (a new parent is put right when
            // the reparented transform is next observed).
            if (x != obj) return;
            // After a change of parent the object itself is still watched while its new ancestors
            // may not be, so being watched is no reason to stop here.
            continue;
        }
        Detail::TransformWatch::Watch(*x->transform(), watch_);
    }
}

// Calls `f` on the records of the object and of watched objects below it. Unwatched branches are
// skipped, since registering a record watches the whole way up from it.
template <class F>
void PhysicsWorld::ForTree(SceneObject* obj, F&& f) {
    if (auto it = objects_.find(obj); it != objects_.end()) f(it->second);
    for (auto& child : obj->Children())
        if (Watched(child.get())) ForTree(child.get(), f);
}

// Lists the bodies and colliders at and below a written transform and returns whether there were
// any records. The stamps keep a record from being listed twice when both a parent and its child
// were written. With `bodiesOnly` the colliders are passed over.
bool PhysicsWorld::VisitWritten(SceneObject* obj, ObjectRecs* recs, bool bodiesOnly) {
    if (recs) {
        for (BodyRec* b : recs->bodies)
            if (b->seenStamp != observeStamp_) {
                b->seenStamp = observeStamp_;
                moved_.push_back(b);
            }
        if (!bodiesOnly)
            for (ColliderRec* r : recs->colliders)
                if (r->seenStamp != observeStamp_) {
                    r->seenStamp = observeStamp_;
                    seen_.push_back(r);
                }
    }
    bool found = recs != nullptr;
    for (auto& child : obj->Children()) {
        if (!Watched(child.get())) continue;
        auto it = objects_.find(child.get());
        // The call comes before `|| found`; the other way round, one find would stop the remaining
        // children from being visited.
        found = VisitWritten(child.get(), it != objects_.end() ? &it->second : nullptr, bodiesOnly) || found;
    }
    return found;
}

// Children go first, so that no watched transform is left below an unwatched one.
void PhysicsWorld::Unwatch(SceneObject* obj) {
    for (auto& child : obj->Children())
        if (Watched(child.get())) Unwatch(child.get());
    Detail::TransformWatch::Unwatch(*obj->transform());
}

// ---- observing transforms ----

PhysicsWorld::Seen PhysicsWorld::See(const ColliderRec& r) const {
    // One walk to the root: the frame up to the body's object (or the world), the lossy scale,
    // and the body the collider belongs to. Built from local values only, so an unmoved
    // hierarchy gives bit-identical results step after step.
    Seen s;
    Vector3 bodyScale = Vector3::One();
    SceneObject* o = r.collider->gameObject();
    for (SceneObject* x = o; x; x = x->Parent()) {
        // Looked up before the frame is extended, so the body's own position and rotation stay out
        // of the collider's frame. They come from the Bullet body instead.
        if (!s.body) s.body = BodyOn(x);
        Transform* t = x->transform();
        Vector3 ls = t->LocalScale();
        if (!s.body) {
            s.pos = t->LocalPosition() + t->LocalRotation() * Vector3::Scale(ls, s.pos);
            s.rot = t->LocalRotation() * s.rot;
        } else {
            bodyScale = Vector3::Scale(ls, bodyScale);
        }
        s.scale = Vector3::Scale(ls, s.scale);
    }
    // Bullet poses carry no scale, so the scales of the body's object and everything above it are
    // applied to the offset. A collider at (1,0,0) below a body scaled by 2 sits at (2,0,0) in the
    // body's frame.
    if (s.body) s.pos = Vector3::Scale(bodyScale, s.pos);
    s.layer = o->Layer();
    return s;
}

// Stores what See found, for later comparison, and works out where the shape goes: the object's
// frame followed by the scaled centre. BuildShape relies on the scale stored here.
void PhysicsWorld::TakeSeen(ColliderRec& r, const Seen& s) {
    r.framePos = s.pos;
    r.frameRot = s.rot;
    r.scale = s.scale;
    r.layer = s.layer;
    Vector3 centre = Vector3::Scale(CentreOf(*r.collider), s.scale);
    r.shapeFrame = btTransform(ToBtRot(s.rot), ToBt(s.pos)) * btTransform(btQuaternion::getIdentity(), ToBt(centre));
}

// Turns the transforms written since the last call into queued work: a new body or scale means
// placing the collider again, another frame only a new pose, and a new layer new filtering. It
// does not move Bullet objects itself; PushPoses does that.
void PhysicsWorld::Observe() {
    watch_->Drain(written_);
    if (written_.empty()) return;
    // A new number makes the stamps of the last pass out of date without clearing them one by one.
    ++observeStamp_;
    for (Transform* t : written_) {
        SceneObject* o = t->gameObject();
        // Skipped: a transform swapped out, or one unwatched above (nothing below it).
        if (!o || o->transform() != t || !watch_->Watches(*t)) continue;
        // The write may have been a change of parent, so the new ancestors need watching too.
        WatchUp(o);
        bool poseOnly = false;
        ObjectRecs* recs = nullptr;
        if (auto it = objects_.find(o); it != objects_.end()) {
            recs = &it->second;
            const int32_t parent = ParentId(o);
            const Vector3 scale = t->LocalScale();
            // A body's own object moved or turned: the colliders below keep their frames in it.
            poseOnly = !recs->bodies.empty() && recs->parentId == parent && recs->scale == scale;
            recs->parentId = parent;
            recs->scale = scale;
        }
        // No records are left here or below, so the branch stops being watched and later writes to
        // it cost nothing.
        if (!VisitWritten(o, recs, poseOnly)) Unwatch(o);
    }
    SortBySerial(seen_);
    for (ColliderRec* rp : seen_) {
        ColliderRec& r = *rp;
        if (r.placeDirty || r.shapeDirty) continue;  // placed afresh by Flush
        Seen s = See(r);
        // The scale is built into the shape, so a new scale needs a new shape. Under another body
        // the shape can stay, but the collider must move to another compound or object.
        if (s.body != r.body || !(s.scale == r.scale)) {
            r.placeDirty = true;
            r.shapeDirty = r.shapeDirty || !(s.scale == r.scale);
            QueuePlace(r);
            continue;
        }
        ApplySeen(r, s);
    }
    seen_.clear();
    // Setting a layer marks no transform: the colliders of bodies that moved look at theirs.
    for (BodyRec* b : moved_)
        for (ColliderRec* c : b->attached)
            if (c->seenStamp != observeStamp_ && !c->placeDirty) ApplyLayer(*c, c->owner->Layer());
}

// A child's layer is part of its body's tag, which only a rebuild works out afresh; a collider
// with its own object needs just that object filtered again. For an unplaced collider the number
// is stored and used later.
void PhysicsWorld::ApplyLayer(ColliderRec& r, int layer) {
    if (layer == r.layer) return;
    r.layer = layer;
    if (r.placement == Placement::Child)
        QueueRebuild(*r.body);
    else if (r.placement == Placement::Static || r.placement == Placement::Satellite)
        ReAdd(r);
}

void PhysicsWorld::ApplySeen(ColliderRec& r, const Seen& s) {
    // Must run before TakeSeen, which stores the new layer; after that the comparison would find
    // no change and the filtering would stay old.
    ApplyLayer(r, s.layer);
    if (s.pos == r.framePos && s.rot == r.frameRot) return;
    TakeSeen(r, s);
    QueuePose(r);
    // A body that uses this collider's shape directly needs a compound once it is offset.
    if (r.placement == Placement::Child && r.body && !r.body->compound) QueueRebuild(*r.body);
}

// Joins the matrix rows of the layers in the tag. A body with colliders on layers 0 and 3 gets
// `matrix_[0] | matrix_[3]`, which is coarse; ChildPairAllowed then sorts out the single children.
void PhysicsWorld::UpdateTag(ObjectTag& tag) {
    uint32_t with = 0;
    for (int l = 0; l < 32; ++l)
        if (tag.layers & (1u << l)) with |= matrix_[l];
    tag.collidesWith = with;
}

// A body and its satellites share `body`, so they do not collide with each other. One direction of
// the layer test is enough because SetIgnoreLayers keeps the matrix symmetric.
bool PhysicsWorld::PairAllowed(const ObjectTag& a, const ObjectTag& b) const {
    if (a.body && a.body == b.body) return false;
    if (!CategoriesMeet(a.category, b.category)) return false;
    return (a.collidesWith & b.layers) != 0;
}

// ---- structure ----

void PhysicsWorld::Flush() {
    // The usual case: nothing has changed since the last call, so queries can call this freely.
    if (!structDirty_) return;
    // The layer matrix changed. Existing pairs were filtered by the old one, so objects with their
    // own tag are added again and bodies are queued to follow.
    if (refilterAll_) {
        refilterAll_ = false;
        for (auto& c : colliders_)
            if (c && (c->placement == Placement::Static || c->placement == Placement::Satellite)) ReAdd(*c);
        for (auto& b : bodies_) QueueRebuild(*b);
    }
    // Taken out first: a log listener woken by a placement may add colliders.
    std::vector<ColliderRec*> places;
    places.swap(toPlace_);
    SortBySerial(places);
    for (ColliderRec* c : places) {
        c->queuedPlace = false;
        if (c->placeDirty || c->shapeDirty) Place(*c);
    }
    // After the placements, since these add and remove children and queue the bodies concerned.
    SortBySerial(toRebuild_);
    for (BodyRec* b : toRebuild_) {
        b->queuedRebuild = false;
        if (b->dirty) RebuildBody(*b);
    }
    toRebuild_.clear();
    // Colliders queued during the loop above are now in `toPlace_`, so the next call has work to
    // do.
    structDirty_ = !toPlace_.empty();
}

// Removing and adding an object makes Bullet throw away its pairs and ask the filter again with
// the new tag.
void PhysicsWorld::ReAdd(ColliderRec& r) {
    if (!r.object) return;
    r.tag.layers = 1u << r.layer;
    UpdateTag(r.tag);
    if (r.objectIsBody) {
        auto* b = static_cast<btRigidBody*>(r.object.get());
        world_->removeRigidBody(b);
        world_->addRigidBody(b, kGroup, kMask);
    } else {
        int state = r.object->getActivationState();
        world_->removeCollisionObject(r.object.get());
        world_->addCollisionObject(r.object.get(), kGroup, kMask);
        r.object->forceActivationState(state);
    }
}

// Takes a collider out of Bullet and leaves it without a place or body, marked for placing. The
// shape is kept; BuildShape replaces it. Safe to repeat, since an unplaced collider has nothing to
// remove.
void PhysicsWorld::Unplace(ColliderRec& r) {
    switch (r.placement) {
        case Placement::Static:
        case Placement::Satellite:
            if (r.object) {
                // Before removal, while the bounds can still be read: sleeping bodies would
                // otherwise hang where this collider held them up.
                WakeAround(*r.object);
                if (r.objectIsBody)
                    world_->removeRigidBody(static_cast<btRigidBody*>(r.object.get()));
                else
                    world_->removeCollisionObject(r.object.get());
                r.object.reset();
            }
            break;
        case Placement::Child:
            if (r.body) {
                auto& ch = r.body->children;
                ch.erase(std::remove(ch.begin(), ch.end(), &r), ch.end());
                // Bullet must not see the body again before its shape is rebuilt.
                RemoveBodyFromWorld(*r.body);
            }
            break;
        case Placement::None:
        case Placement::Ignored:
            break;
    }
    r.placement = Placement::None;
    SetBody(r, nullptr);
    r.childIndex = -1;
    // An entry for this collider may still be in `posed_`; with the flag cleared it is passed
    // over.
    r.poseDirty = false;
    r.placeDirty = true;
}

void PhysicsWorld::Place(ColliderRec& r) {
    Collider& c = *r.collider;
    Seen s = See(r);
    BodyRec* body = s.body;
    bool trigger = c.IsTrigger();
    // Contact response is a property of a whole Bullet object, so a trigger cannot be one child
    // among solid ones and gets its own object. Bullet does not simulate moving concave meshes, so
    // such a mesh is a satellite on a kinematic body and ignored on a dynamic one. Everything else
    // becomes a child of the body, or static without one.
    Placement want;
    if (trigger)
        want = body ? Placement::Satellite : Placement::Static;
    else if (IsConcaveMesh(c))
        want = body ? (body->rb->IsKinematic() ? Placement::Satellite : Placement::Ignored) : Placement::Static;
    else
        want = body ? Placement::Child : Placement::Static;

    // Same shape, place, body and trigger state: only the frame or layer can differ, and ApplySeen
    // handles both without making anything new.
    if (!r.shapeDirty && want == r.placement && body == r.body && trigger == r.trigger) {
        r.placeDirty = false;
        ApplySeen(r, s);
        return;
    }
    Unplace(r);
    r.trigger = trigger;
    r.placeDirty = false;
    if (want == Placement::Ignored) {
        if (!r.warnedNonConvex)
            Log::Error(fmt::format(
                "[Physics] non-convex mesh collider on dynamic body '{}' is ignored; make it convex or the body kinematic",
                PathOf(&c)));
        // Reported once; the flag is cleared when the collider gets a proper place, so a later
        // return to this state is reported again.
        r.warnedNonConvex = true;
        r.placement = Placement::Ignored;
        // Attached although ignored, so that BodyChanged reaches this collider when its body
        // becomes kinematic.
        SetBody(r, body);
        TakeSeen(r, s);
        return;
    }
    r.warnedNonConvex = false;
    // Before BuildShape, which reads the scale stored here.
    TakeSeen(r, s);
    BuildShape(r);
    SetBody(r, body);
    if (!r.shape) return;  // nothing to simulate (an empty mesh)

    switch (want) {
        case Placement::Static: {
            r.object = std::make_unique<btCollisionObject>();
            r.objectIsBody = false;
            r.object->setCollisionShape(r.shape.get());
            r.object->setWorldTransform(r.shapeFrame);
            r.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                        (trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            r.tag = ObjectTag{};
            r.tag.collider = &r;
            r.tag.layers = 1u << r.layer;
            r.tag.category = trigger ? Category::StaticTrigger : Category::Static;
            r.tag.trigger = trigger;
            UpdateTag(r.tag);
            r.object->setUserPointer(&r.tag);
            world_->addCollisionObject(r.object.get(), kGroup, kMask);
            // A sleeping object is passed over when Bullet refreshes bounds, so whoever moves it
            // must update them, as PushPoses does with updateSingleAabb.
            r.object->forceActivationState(ISLAND_SLEEPING);
            break;
        }
        case Placement::Satellite: {
            // Taken from the Bullet body, not from the transform, so that the satellite lines up
            // with the body as Bullet sees it.
            btTransform pose = body->body->getWorldTransform() * r.shapeFrame;
            if (trigger) {
                r.object = std::make_unique<btCollisionObject>();
                r.objectIsBody = false;
                r.object->setCollisionShape(r.shape.get());
                r.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
            } else {
                // Kinematic: Bullet works out its velocity from its moves, so it pushes.
                btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, r.shape.get());
                auto rb = std::make_unique<btRigidBody>(info);
                // A body made with zero mass is marked static; that flag has to go for Bullet to
                // treat it as moving.
                rb->setCollisionFlags((rb->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                      btCollisionObject::CF_KINEMATIC_OBJECT);
                r.object = std::move(rb);
                r.objectIsBody = true;
            }
            r.object->setWorldTransform(pose);
            // Start and current pose are equal, so the first step does not take the placement for
            // a fast move.
            r.object->setInterpolationWorldTransform(pose);
            r.tag = ObjectTag{};
            r.tag.body = body;
            r.tag.collider = &r;
            r.tag.layers = 1u << r.layer;
            r.tag.category = trigger ? Category::BodyTrigger : Category::Kinematic;
            r.tag.trigger = trigger;
            UpdateTag(r.tag);
            r.object->setUserPointer(&r.tag);
            if (r.objectIsBody)
                world_->addRigidBody(static_cast<btRigidBody*>(r.object.get()), kGroup, kMask);
            else
                world_->addCollisionObject(r.object.get(), kGroup, kMask);
            r.object->forceActivationState(DISABLE_DEACTIVATION);
            break;
        }
        case Placement::Child: {
            auto& ch = body->children;
            // Kept in registration order whatever order colliders are placed in: serial 5 goes
            // between 2 and 7. Child indices then come out the same each time.
            auto pos = std::find_if(ch.begin(), ch.end(), [&](ColliderRec* o) { return o->serial > r.serial; });
            ch.insert(pos, &r);
            // The body's present shape no longer matches `children`. It stays out of the world
            // until the queued rebuild has made a new one.
            RemoveBodyFromWorld(*body);
            break;
        }
        case Placement::None:
        case Placement::Ignored:
            return;
    }
    r.placement = want;
}

// Makes a shape with the collider's scale built in. It leaves `r.shape` empty if there is nothing
// to build from, and Place then adds no object.
void PhysicsWorld::BuildShape(ColliderRec& r) {
    // The shape goes before the mesh data because a concave shape reads its triangles from there.
    r.shape.reset();
    r.mesh.reset();
    r.shapeDirty = false;
    Collider& c = *r.collider;
    Vector3 s = r.scale;
    // Primitive shapes are symmetric, so a mirrored axis only needs its size. A scale that is not
    // finite counts as 1.
    Vector3 a{std::fabs(Finite(s.x, 1)), std::fabs(Finite(s.y, 1)), std::fabs(Finite(s.z, 1))};
    constexpr float kMin = 1e-4f;
    switch (c.ShapeType()) {
        case Collider::Shape::Box: {
            Vector3 size = static_cast<BoxCollider&>(c).Size();
            // Bullet takes half sizes. A flat box is given some thickness: size (2,0,1) at scale 1
            // becomes (1, 0.0001, 0.5).
            btVector3 half(std::max(kMin, std::fabs(Finite(size.x, 1)) * a.x * 0.5f),
                           std::max(kMin, std::fabs(Finite(size.y, 1)) * a.y * 0.5f),
                           std::max(kMin, std::fabs(Finite(size.z, 1)) * a.z * 0.5f));
            auto box = std::make_unique<btBoxShape>(half);
            // The margin lies inside a box; keep it smaller than the box.
            float smallest = std::min({half.x(), half.y(), half.z()});
            // A smallest half size of 0.05 limits the margin to 0.025.
            if (box->getMargin() > smallest * 0.5f) box->setMargin(smallest * 0.5f);
            r.shape = std::move(box);
            break;
        }
        case Collider::Shape::Sphere: {
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale
            // (1,2,3) becomes 1.5.
            float radius = std::fabs(Finite(static_cast<SphereCollider&>(c).Radius(), 0.5f)) * std::max({a.x, a.y, a.z});
            r.shape = std::make_unique<btSphereShape>(std::max(kMin, radius));
            break;
        }
        case Collider::Shape::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            // A direction outside 0 to 2 is taken as y.
            int dir = cap.Direction() >= 0 && cap.Direction() <= 2 ? cap.Direction() : 1;
            float along = dir == 0 ? a.x : (dir == 1 ? a.y : a.z);
            float across = dir == 0 ? std::max(a.y, a.z) : (dir == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
            float radius = std::max(kMin, std::fabs(Finite(cap.Radius(), 0.5f)) * across);
            float height = std::fabs(Finite(cap.Height(), 2)) * along;
            // Bullet's height leaves out the round caps. Height 2 with radius 0.5 gives a cylinder
            // of 1; height 0.6 with the same radius gives 0, which is a sphere.
            float cylinder = std::max(0.0f, height - 2 * radius);
            if (dir == 0)
                r.shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (dir == 1)
                r.shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            else
                r.shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            break;
        }
        case Collider::Shape::Mesh: {
            auto& mc = static_cast<MeshCollider&>(c);
            const auto& src = mc.SharedMesh();
            if (!src) return;
            auto md = std::make_unique<MeshData>();
            md->source = src;
            const int nv = static_cast<int>(src->vertices.size());
            md->vertices.reserve(src->vertices.size() * 3);
            for (const Vector3& v : src->vertices) {
                // Uses the signed scale, unlike the other shapes, so a mirrored object gets a
                // mirrored mesh.
                md->vertices.push_back(Finite(v.x, 0) * s.x);
                md->vertices.push_back(Finite(v.y, 0) * s.y);
                md->vertices.push_back(Finite(v.z, 0) * s.z);
            }
            int bad = 0;
            const int nt = src->TriangleCount();
            for (int t = 0; t < nt; ++t) {
                int i0 = src->triangles[3 * t], i1 = src->triangles[3 * t + 1], i2 = src->triangles[3 * t + 2];
                // Bullet would read outside the vertex array with such an index, and so would the
                // UV lookup in FillHit.
                if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= nv || i1 >= nv || i2 >= nv) {
                    ++bad;
                    continue;
                }
                md->indices.insert(md->indices.end(), {i0, i1, i2});
                // Remembers the number in the source mesh, since dropped triangles shift the ones
                // after them.
                md->sourceTriangle.push_back(t);
            }
            if (bad > 0 || src->triangles.size() % 3 != 0)
                Log::Error(fmt::format("[Physics] mesh collider '{}': {} triangles with bad vertex indices dropped{}",
                                       PathOf(&c), bad,
                                       src->triangles.size() % 3 != 0 ? ", trailing indices ignored" : ""));
            if (!src->uvs.empty() && !src->HasUvs())
                Log::Error(fmt::format("[Physics] mesh collider '{}': {} UVs for {} vertices; texture coordinates off",
                                       PathOf(&c), src->uvs.size(), src->vertices.size()));
            if (mc.Convex()) {
                if (nv == 0) return;
                auto hull = std::make_unique<btConvexHullShape>(md->vertices.data(), nv, 3 * sizeof(btScalar));
                hull->optimizeConvexHull();
                hull->setMargin(0.01f);
                r.shape = std::move(hull);
            } else {
                if (md->indices.empty()) return;
                // Bullet keeps pointers into these arrays instead of copying them, so they must
                // not change or go away while the shape exists. Moving `md` into the record below
                // leaves them at the same address.
                md->array = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(md->indices.size() / 3), md->indices.data(), 3 * sizeof(int), nv,
                    md->vertices.data(), 3 * sizeof(btScalar));
                r.shape = std::make_unique<btBvhTriangleMeshShape>(md->array.get(), true);
            }
            r.mesh = std::move(md);
            break;
        }
    }
    // Lets a bare shape be traced back to its collider, which ChildPairAllowed and OverlapCallback
    // depend on.
    if (r.shape) r.shape->setUserPointer(&r);
}

// Queues a rebuild even if the body was already out, since RebuildBody is what puts bodies back.
void PhysicsWorld::RemoveBodyFromWorld(BodyRec& b) {
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    QueueRebuild(b);
}

// Applies the children and settings to the Bullet body and adds it to the world. The body is taken
// out first, so that its pairs and bounds are made afresh for the new shape and tag.
void PhysicsWorld::RebuildBody(BodyRec& b) {
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.kinematic = rb.kinematic_;

    // The Bullet body still points at the old compound until the new shape is set, so it is held
    // until the end of this function.
    std::unique_ptr<btCompoundShape> old = std::move(b.compound);
    btCollisionShape* shape = &b.empty;
    b.tag.collider = nullptr;
    b.tag.layers = 0;
    // A lone child without an offset is used directly. The tag then names it, so ResolveHit needs
    // no child index.
    if (b.children.size() == 1 && IsIdentity(b.children[0]->shapeFrame)) {
        shape = b.children[0]->shape.get();
        b.tag.collider = b.children[0];
        b.children[0]->childIndex = 0;
    } else if (!b.children.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.children.size()));
        for (size_t i = 0; i < b.children.size(); ++i) {
            b.compound->addChildShape(b.children[i]->shapeFrame, b.children[i]->shape.get());
            b.children[i]->childIndex = static_cast<int>(i);
        }
        shape = b.compound.get();
    }
    for (ColliderRec* c : b.children) {
        b.tag.layers |= 1u << c->layer;
        // The new shape was built with the current frame, so a waiting pose update has nothing
        // left to do.
        c->poseDirty = false;
    }
    b.tag.category = b.kinematic ? Category::Kinematic : Category::Dynamic;
    b.tag.trigger = false;
    UpdateTag(b.tag);
    body.setCollisionShape(shape);

    // Both flags are cleared first, since the body may have been kinematic before and is dynamic
    // now.
    const int keep = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                   btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        // setMassProps marks a massless body static; kinematic must win or Bullet never moves it.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(keep | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        float mass = std::max(rb.mass_, 1e-7f);
        btVector3 inertia(0, 0, 0);
        if (shape != &b.empty)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.4f * mass);
        body.setMassProps(mass, inertia);
        body.setCollisionFlags(keep);
        body.updateInertiaTensor();
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    body.setAngularFactor(rb.freezeRotation_ ? 0.0f : 1.0f);
    // Drag d per second: v' = -d v, so Bullet's per-second factor is 1 - e^-d.
    body.setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag_)), 1.0f - std::exp(-std::max(0.0f, rb.angularDrag_)));
    // Adding a body makes Bullet give it the world's gravity unless this flag is set, so the flag
    // must be settled before addRigidBody.
    if (rb.useGravity_)
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    else
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity_ && !b.kinematic ? world_->getGravity() : btVector3(0, 0, 0));
    world_->addRigidBody(&body, kGroup, kMask);
    b.inWorld = true;
}

// ---- joints ----

void PhysicsWorld::DropJointConstraint(JointRec& j) {
    // The constraint leaves the world before it is freed. The body pointers are cleared with it,
    // so code that sees a constraint can count on `own`.
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.own = nullptr;
    j.connected = nullptr;
}

// Makes the constraint from the joint's present settings, or leaves the joint without one if a
// body is not ready. Step calls this again for each unbroken joint without a constraint, so
// waiting needs no event.
void PhysicsWorld::RebuildJoint(JointRec& j) {
    DropJointConstraint(j);
    j.dirty = false;
    HingeJoint& hj = *j.joint;
    SceneObject* o = hj.gameObject();
    // Only a body on the joint's own object counts, not one higher up.
    BodyRec* own = BodyOn(o);
    if (!own) {
        if (!j.warned)
            Log::Warning(fmt::format("[Physics] hinge joint on '{}' needs an active rigid body on its object", PathOf(&hj)));
        j.warned = true;
        return;
    }
    BodyRec* other = nullptr;
    if (Rigidbody* conn = hj.connected_.Get()) {
        other = Rec(conn);
        if (!other) return;  // waits until the connected body is simulated
        if (other == own) {
            if (!j.warned) Log::Error(fmt::format("[Physics] hinge joint on '{}' is connected to its own body", PathOf(&hj)));
            j.warned = true;
            return;
        }
    }
    // Adding a constraint between bodies that are not in the world would not work, so try again in
    // a later step.
    if (!own->inWorld || (other && !other->inWorld)) return;
    j.warned = false;

    btVector3 axis = ToBt(hj.Axis());
    // A zero axis cannot be normalized; x is used instead.
    if (!(axis.length2() > 1e-12f)) axis = btVector3(1, 0, 0);
    axis.normalize();
    j.axisLocal = axis;
    btVector3 x, y;
    btPlaneSpace1(axis, x, y);
    // Bullet's hinge turns about the frame's z axis.
    btMatrix3x3 basis(x.x(), y.x(), axis.x(), x.y(), y.y(), axis.y(), x.z(), y.z(), axis.z());
    // The anchor is in the object's scaled space, while the body's frame has no scale, so the
    // scale is applied here.
    Vector3 scale = o->transform()->LossyScale();
    btTransform frameOwn(basis, ToBt(Vector3::Scale(hj.Anchor(), scale)));
    // The connected side (or the world) is body A; the hinge angle is this body's turn against it.
    btRigidBody& a = other ? *other->body : btTypedConstraint::getFixedBody();
    btTransform aWorld = other ? other->body->getWorldTransform() : btTransform::getIdentity();
    // Expresses the same world frame from A's side, so the hinge starts at angle zero in the
    // present pose. With A at (3,0,0), this body at (5,0,0), no rotation and an anchor of (0,1,0),
    // the origin in A is (2,1,0).
    btTransform frameA = aWorld.inverse() * own->body->getWorldTransform() * frameOwn;
    j.constraint = std::make_unique<btHingeConstraint>(a, *own->body, frameA, frameOwn, false);
    j.own = own;
    j.connected = other;
    // The flag stops the two linked bodies from colliding with each other.
    world_->addConstraint(j.constraint.get(), true);
    JointChanged(&hj, false);
    if (other) other->body->activate(true);
}

void PhysicsWorld::ApplySprings() {
    for (auto& up : joints_) {
        JointRec& j = *up;
        if (!j.constraint || !j.joint->UseSpring()) continue;
        JointSpring sp = j.joint->Spring();
        btRigidBody& own = *j.own->body;
        // The stored axis is in this body's frame, so it is turned into the world for the torque.
        btVector3 axis = own.getWorldTransform().getBasis() * j.axisLocal;
        btVector3 w = own.getAngularVelocity();
        // The damper works against the turning of one side relative to the other; two bodies
        // spinning together are not slowed.
        if (j.connected) w -= j.connected->body->getAngularVelocity();
        float angle = JointAngle(j);
        // Force 10, a target of 90 degrees and angle 0 give 15.7; damper 2 with a relative speed
        // of 1 takes off 2 and leaves 13.7.
        float torque = Finite(sp.force, 0) * (Finite(sp.targetPosition, 0) * Mathf::Deg2Rad - angle) -
                       Finite(sp.damper, 0) * w.dot(axis);
        // Nothing to apply, so sleeping bodies are not woken by a spring at rest.
        if (torque == 0.0f) continue;
        if (!j.own->kinematic) {
            own.applyTorque(axis * torque);
            own.activate(true);
        }
        if (j.connected && !j.connected->kinematic) {
            // The opposite torque on the other side, so that the spring adds no spin to the pair
            // as a whole.
            j.connected->body->applyTorque(axis * -torque);
            j.connected->body->activate(true);
        }
    }
}

// ---- stepping ----

void PhysicsWorld::UpdateSatellite(ColliderRec& r, bool teleport) {
    // Places the satellite from its body's Bullet pose. `teleport` makes the previous pose equal
    // to the new one, so the move gives no velocity.
    btTransform pose = r.body->body->getWorldTransform() * r.shapeFrame;
    r.object->setWorldTransform(pose);
    // A kinematic satellite keeps its previous pose so Bullet derives its velocity from the move.
    if (teleport || !r.objectIsBody) r.object->setInterpolationWorldTransform(pose);
}

// Moves Bullet objects to where code has put their transforms. It runs after Flush, so objects and
// compounds exist and child indices are current. Bodies come before colliders, because satellites
// are placed from their body's pose.
void PhysicsWorld::PushPoses() {
    SortBySerial(moved_);
    for (BodyRec* bp : moved_) {
        BodyRec& b = *bp;
        // Its satellites follow whatever moved it (Rigidbody::SetPosition moves only the body).
        for (ColliderRec* c : b.attached)
            if (c->placement == Placement::Satellite) QueuePose(*c);
        Transform* t = b.rb->transform();
        Vector3 pos = t->Position();
        Quaternion rot = t->Rotation();
        // WriteBack marks transforms as written too, but it stores the same pose in the cache, so
        // the result of a step is not taken for a move by code.
        if (pos == b.cachedPos && rot == b.cachedRot) continue;
        // Moved by code since the last sync.
        b.cachedPos = pos;
        b.cachedRot = rot;
        btTransform pose(ToBtRot(rot), ToBt(pos));
        b.body->setWorldTransform(pose);
        // A kinematic body keeps its previous pose, from which Bullet derives the velocity it
        // pushes with. A dynamic one is simply set down in the new place and woken.
        if (!b.kinematic) {
            b.body->setInterpolationWorldTransform(pose);
            b.body->activate(true);
        }
        aabbsStale_ = true;
    }
    moved_.clear();
    SortBySerial(posed_);
    for (ColliderRec* rp : posed_) {
        ColliderRec& r = *rp;
        if (!r.poseDirty) continue;
        r.poseDirty = false;
        if (r.placement == Placement::Satellite) {
            UpdateSatellite(r, false);
            aabbsStale_ = true;
        } else if (r.placement == Placement::Static && r.object) {
            // Once at the old place, for bodies that rested on it, and again after the move for
            // those it now touches.
            WakeAround(*r.object);
            r.object->setWorldTransform(r.shapeFrame);
            world_->updateSingleAabb(r.object.get());
            WakeAround(*r.object);
        } else if (r.placement == Placement::Child && r.body && r.body->compound && r.childIndex >= 0) {
            // Moves one child within the compound; the index is right as long as `children` has
            // not changed since the last rebuild.
            r.body->compound->updateChildTransform(r.childIndex, r.shapeFrame, true);
            r.body->body->activate(true);
            aabbsStale_ = true;
        }
    }
    posed_.clear();
}

// For code that needs queries to see its moves before the next step. The order matters: Observe
// fills the queues that the other two empty.
void PhysicsWorld::SyncTransforms() {
    Observe();
    Flush();
    PushPoses();
}

void PhysicsWorld::WakeAround(const btCollisionObject& o) {
    struct Waker : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (other != self && !other->isStaticOrKinematicObject()) other->activate(true);
            return true;
        }
    } waker;
    waker.self = &o;
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    // A little slack, so that bodies resting with a small gap are found as well.
    btVector3 slack(0.05f, 0.05f, 0.05f);
    broadphase_->aabbTest(lo - slack, hi + slack, waker);
}

// Moves only set the flag, so many of them before a query cost one refresh.
void PhysicsWorld::RefreshAabbs() {
    if (!aabbsStale_) return;
    aabbsStale_ = false;
    world_->updateAabbs();
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0)) return;
    // Set before the joints are rebuilt, as their break impulse depends on it.
    lastDt_ = dt;
    Observe();
    Flush();
    PushPoses();
    // A joint still waiting for a body is tried in each step; a broken one is left alone.
    for (auto& j : joints_)
        if (!j->broken && (j->dirty || !j->constraint)) RebuildJoint(*j);
    ApplySprings();
    for (auto& b : bodies_) {
        b->preVelocity = FromBt(b->body->getLinearVelocity());
        // A body can move and fall asleep within the same step, so being active afterwards is not
        // enough to tell whether its pose must be written back.
        b->activeBeforeStep = b->body->isActive();
    }

    // With zero substeps Bullet takes one step of this length instead of dividing the time into
    // its own fixed steps.
    world_->stepSimulation(dt, 0, dt);

    // Bullet derives a kinematic body's velocity during the step, so the value read before it was
    // out of date.
    for (auto& b : bodies_)
        if (b->kinematic) b->preVelocity = FromBt(b->body->getLinearVelocity());
    // Bullet disables a constraint whose impulse went over its threshold. `broken` keeps the joint
    // from being rebuilt until its destruction takes effect.
    for (auto& j : joints_)
        if (j->constraint && !j->constraint->isEnabled()) {
            DropJointConstraint(*j);
            j->broken = true;
            Object::Destroy(j->joint);
        }
    WriteBack();
    // Only bodies that took part in the step can have moved.
    for (auto& b : bodies_)
        if (!b->kinematic && (b->activeBeforeStep || b->body->isActive()))
            for (ColliderRec* c : b->attached)
                if (c->placement == Placement::Satellite) UpdateSatellite(*c, true);
    aabbsStale_ = true;
    GatherContacts();
    Deliver();
}

// Copies the simulated poses to the transforms. Kinematic bodies are left out, since for them the
// transform leads and Bullet follows.
void PhysicsWorld::WriteBack() {
    deferred_.clear();
    for (auto& up : bodies_) {
        BodyRec& b = *up;
        if (b.kinematic || !b.inWorld) continue;
        if (!b.activeBeforeStep && !b.body->isActive()) continue;
        SceneObject* o = b.rb->gameObject();
        // A child's local pose depends on its parent, which may itself be a body still to be
        // written, so it has to wait.
        if (o->Parent()) {
            deferred_.emplace_back(Depth(o), &b);
            continue;
        }
        const btTransform& pose = b.body->getWorldTransform();
        // For a root, local and world pose are the same, so the cache can hold exactly what is
        // written.
        b.cachedPos = FromBt(pose.getOrigin());
        b.cachedRot = FromBtRot(pose.getRotation());
        Transform* t = o->transform();
        t->SetLocalPosition(b.cachedPos);
        t->SetLocalRotation(b.cachedRot);
    }
    if (deferred_.empty()) return;
    // Parents first, so a child's world pose is set against its parent's new one.
    std::stable_sort(deferred_.begin(), deferred_.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : deferred_) {
        const btTransform& pose = b->body->getWorldTransform();
        b->rb->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBtRot(pose.getRotation()));
    }
    // Read back, not copied from Bullet: the pose goes through the parents and rounding can change
    // it a little. PushPoses compares exactly and would otherwise see a move by code. This waits
    // until all are written, since a parent's write also moves its children.
    for (auto& [depth, b] : deferred_) {
        Transform* t = b->rb->transform();
        b->cachedPos = t->Position();
        b->cachedRot = t->Rotation();
    }
}

// ---- settings ----

void PhysicsWorld::SetIgnoreLayers(int a, int b, bool ignore) {
    // Layers are bit positions in 32-bit rows; numbers outside that range are ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    uint32_t before = matrix_[a];
    if (ignore) {
        // Both rows are changed, so the matrix stays symmetric, which PairAllowed relies on.
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    // No change, so the costly filtering of all objects is spared.
    if (matrix_[a] == before) return;
    refilterAll_ = true;
    structDirty_ = true;
}

Vector3 PhysicsWorld::Gravity() const { return FromBt(world_->getGravity()); }

// Bullet bodies each hold their own gravity, so it is set on them one by one and they are woken to
// feel it. Bodies skipped here read the world's value in RebuildBody if they later become dynamic
// or start to use gravity.
void PhysicsWorld::SetGravity(Vector3 g) {
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_)
        if (b->rb->useGravity_ && !b->kinematic) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

}  // namespace Engine::PhysicsDetail

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakePhysicsPart() { return std::make_unique<PhysicsDetail::PhysicsState>(); }
}  // namespace Engine::Detail
