// Ray casts, sweeps and overlaps against the physics world.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsDetail {
namespace {

// An object without a tag gives null, as the temporary sphere in OverlapSphere does, so callers
// test the result before using it.
const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// The exact test for one collider. TagPasses sees only the union of a body's layers: with children
// on layers 0 and 3 the tag holds 1 | 8 = 9, so mask 8 lets the body through and a hit on the
// layer 0 child has to be turned down here.
bool RecPasses(const ColliderRec& r, uint32_t mask, QueryTriggers triggers) {
    if (!(mask & (1u << r.layer))) return false;
    return !(r.trigger && triggers == QueryTriggers::Ignore);
}

// Keeps one hit per collider, the nearest.
void AddRaw(std::vector<RawHit>& hits, const RawHit& h) {
    // A mesh or hull can report the same collider several times in one query; a later hit replaces
    // the stored one only when it is nearer. The order of the list does not matter here because
    // SortRaw runs afterwards.
    for (RawHit& e : hits)
        if (e.rec == h.rec) {
            if (h.fraction < e.fraction) e = h;
            return;
        }
    hits.push_back(h);
}

// Equal fractions are common, for example when a sweep starts inside several shapes. The id breaks
// the tie, so the order does not hang on how Bullet walked its tree.
void SortRaw(std::vector<RawHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->id < b.rec->id;
    });
}

// Closest point of triangle abc to p, as barycentric weights (Ericson, Real-Time Collision Detection 5.1.5).
btVector3 ClosestBarycentric(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
    // The corner regions are tested first, then the edges, then the inside. For a=(0,0,0),
    // b=(1,0,0), c=(0,1,0) and p=(0.25,0.25,1), va is 0.5 and vb and vc are 0.25 each, so the
    // weights are (0.5, 0.25, 0.25) and the closest point is (0.25,0.25,0).
    btVector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = ab.dot(ap), d2 = ac.dot(ap);
    if (d1 <= 0 && d2 <= 0) return {1, 0, 0};
    btVector3 bp = p - b;
    float d3 = ab.dot(bp), d4 = ac.dot(bp);
    if (d3 >= 0 && d4 <= d3) return {0, 1, 0};
    float vc = d1 * d4 - d3 * d2;
    // Nearest to edge ab. With the same triangle and p=(0.5,-1,0), d1 is 0.5, d3 is -0.5 and vc is
    // -1, so v = 0.5 / 1 and the weights are (0.5, 0.5, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        float v = d1 / (d1 - d3);
        return {1 - v, v, 0};
    }
    btVector3 cp = p - c;
    float d5 = ab.dot(cp), d6 = ac.dot(cp);
    if (d6 >= 0 && d5 <= d6) return {0, 0, 1};
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float w = d2 / (d2 - d6);
        return {1 - w, 0, w};
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return {0, 1 - w, w};
    }
    float denom = va + vb + vc;
    // Written as a negated comparison so that NaN takes this branch as well as zero; dividing by
    // either would give useless weights.
    if (!(std::fabs(denom) > 0)) return {1, 0, 0};
    float v = vb / denom, w = vc / denom;
    return {1 - v - w, v, w};
}

// Vertices are stored as flat x, y, z triples that already hold the collider's scale. The index is
// not checked here: BuildShape keeps only triangles whose indices are in range.
btVector3 Vertex(const MeshData& m, int index) {
    return {m.vertices[3 * index], m.vertices[3 * index + 1], m.vertices[3 * index + 2]};
}

// Works in two ways. With `all` unset it narrows the search to the nearest accepted hit and keeps
// that in `best`; with `all` set it collects one hit per collider and leaves the search at full
// length. `from` and `to` must be set before the ray test, since hit points are interpolated
// between them.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsWorld& world;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<RawHit>* all = nullptr;
    btVector3 from, to;
    RawHit best{nullptr, 1, {}, {}, -1};

    RayCallback(const PhysicsWorld& w, uint32_t m, QueryTriggers t) : world(w), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag && world.TagPasses(*tag, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = TagOf(r.m_collisionObject);
        int triangle = -1;
        ColliderRec* rec = tag ? world.ResolveHit(*tag, r.m_localShapeInfo, triangle) : nullptr;
        // A rejected hit returns the current fraction unchanged, so it does not shorten the ray
        // and a wanted collider behind it can still be found.
        if (!rec || !RecPasses(*rec, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RawHit h{rec, r.m_hitFraction, from.lerp(to, r.m_hitFraction), n, triangle};
        if (all) {
            AddRaw(*all, h);
            return m_closestHitFraction;
        }
        // Setting the fraction makes Bullet skip whatever lies farther away, which is why the last
        // accepted hit is the nearest one.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = h;
        return r.m_hitFraction;
    }
};

// Gathers the nearest hit on each collider a moving convex shape meets, through the same two-stage
// filter as RayCallback: the object's tag first, then the collider itself.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsWorld& world;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<RawHit>* hits;

    SweepCallback(const PhysicsWorld& w, uint32_t m, QueryTriggers t, std::vector<RawHit>* h)
        : world(w), mask(m), triggers(t), hits(h) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag && world.TagPasses(*tag, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ObjectTag* tag = TagOf(r.m_hitCollisionObject);
        int triangle = -1;
        ColliderRec* rec = tag ? world.ResolveHit(*tag, r.m_localShapeInfo, triangle) : nullptr;
        if (!rec || !RecPasses(*rec, mask, triggers)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The point goes on as it is and FillHit treats it as a world position; only the normal
        // may need turning.
        AddRaw(*hits, {rec, r.m_hitFraction, r.m_hitPointLocal, n, triangle});
        // Every collider along the sweep is wanted: never narrow the search.
        return m_closestHitFraction;
    }
};

// Collects the distinct colliders touching a query object. Contacts can arrive for either order of
// the pair and several times for one collider.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    const btCollisionObject* query;
    uint32_t mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;

    OverlapCallback(const PhysicsWorld& w, const btCollisionObject* q, uint32_t m, QueryTriggers t)
        : world(w), query(q), mask(m), triggers(t) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return tag && world.TagPasses(*tag, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet also reports pairs that are close but still apart; a positive distance means a
        // gap, so only touching or overlapping shapes count.
        if (cp.getDistance() > 0) return 0;
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == query ? w1 : w0;
        const ColliderRec* rec = nullptr;
        // The innermost shape that is a collider's: a compound child, or the mesh above a triangle.
        for (const btCollisionObjectWrapper* w = other; w && !rec; w = w->m_parent)
            rec = static_cast<const ColliderRec*>(w->getCollisionShape()->getUserPointer());
        // No shape in the chain names a collider, so fall back on the object's tag.
        if (!rec) {
            const ObjectTag* tag = TagOf(other->getCollisionObject());
            rec = tag ? tag->collider : nullptr;
        }
        if (!rec || !RecPasses(*rec, mask, triggers)) return 0;
        if (std::find(found.begin(), found.end(), rec->collider) == found.end()) found.push_back(rec->collider);
        return 0;
    }
};

}  // namespace

// A coarse test before any shape is looked at. `layers` can hold several bits for a body with many
// colliders, so passing here does not yet mean that the collider hit will pass.
bool PhysicsWorld::TagPasses(const ObjectTag& tag, uint32_t mask, QueryTriggers triggers) const {
    if (tag.trigger && triggers == QueryTriggers::Ignore) return false;
    return (tag.layers & mask) != 0;
}

// Turns a Bullet hit back into a collider. An object standing for one collider names it in its
// tag; a body with a compound leaves that empty, and the child index picks the record. Returns
// null when the hit cannot be matched. `triangle` is -1 unless a concave mesh was hit.
ColliderRec* PhysicsWorld::ResolveHit(const ObjectTag& tag, const btCollisionWorld::LocalShapeInfo* info,
                                      int& triangle) const {
    triangle = -1;
    if (tag.collider) {
        // Only a concave mesh reports triangles of its own; compound children report their index.
        if (info && info->m_shapePart >= 0 && tag.collider->mesh && tag.collider->shape &&
            tag.collider->shape->isConcave())
            triangle = info->m_triangleIndex;
        return tag.collider;
    }
    if (!tag.body || !info || info->m_shapePart != -1) return nullptr;
    // For a compound, Bullet puts the child's index in the triangle field and -1 in the part. It
    // can index `children` because RebuildBody adds the child shapes in that same order, and the
    // queries flush pending changes first.
    int child = info->m_triangleIndex;
    if (child < 0 || child >= static_cast<int>(tag.body->children.size())) return nullptr;
    return tag.body->children[child];
}

// The frame has no scale in it, since scale is built into the shape. A child has no Bullet object
// of its own, so its frame is worked out from the body's.
btTransform PhysicsWorld::ShapeWorldFrame(const ColliderRec& r) const {
    switch (r.placement) {
        case Placement::Static:
        case Placement::Satellite: return r.object ? r.object->getWorldTransform() : btTransform::getIdentity();
        case Placement::Child: return r.body->body->getWorldTransform() * r.shapeFrame;
        default: return btTransform::getIdentity();
    }
}

// Fills each field of `hit`, so old contents do not matter. Without a mesh the triangle stays -1
// and the texture coordinate zero. The mesh part brings the point into the collider's frame, finds
// its weights in the triangle and blends the UVs with them.
void PhysicsWorld::FillHit(ColliderRec& r, int triangle, const btVector3& point, const btVector3& normal,
                           float distance, RaycastHit& hit) const {
    hit.point = FromBt(point);
    btVector3 n = normal;
    if (n.length2() > 1e-12f) n.normalize();
    hit.normal = FromBt(n);
    hit.distance = distance;
    hit.collider = r.collider;
    hit.triangleIndex = -1;
    hit.textureCoord = Vector2::Zero();
    if (!r.mesh) return;
    const MeshData& m = *r.mesh;
    const int count = static_cast<int>(m.indices.size() / 3);
    if (count == 0) return;
    btVector3 local = ShapeWorldFrame(r).invXform(point);
    int t = triangle;
    btVector3 bary;
    if (t >= 0 && t < count) {
        bary = ClosestBarycentric(local, Vertex(m, m.indices[3 * t]), Vertex(m, m.indices[3 * t + 1]),
                                  Vertex(m, m.indices[3 * t + 2]));
    } else {
        // A convex hull names no triangle: take the mesh triangle nearest the point.
        float bestDist = std::numeric_limits<float>::infinity();
        t = -1;
        for (int k = 0; k < count; ++k) {
            btVector3 a = Vertex(m, m.indices[3 * k]), b = Vertex(m, m.indices[3 * k + 1]), c = Vertex(m, m.indices[3 * k + 2]);
            btVector3 w = ClosestBarycentric(local, a, b, c);
            float d = (a * w.x() + b * w.y() + c * w.z() - local).length2();
            if (d < bestDist) {
                bestDist = d;
                t = k;
                bary = w;
            }
        }
        // Still -1 only if no distance compared as less than infinity, as with NaN coordinates.
        // The hit then keeps its point and normal but names no triangle.
        if (t < 0) return;
    }
    // Triangles with bad indices were dropped when the shape was built, so positions here can
    // differ from the source: if source triangle 1 was dropped, entry 1 here is source triangle 2.
    hit.triangleIndex = m.sourceTriangle[t];
    if (!m.source->HasUvs()) return;
    const auto& uv = m.source->uvs;
    Vector2 a = uv[m.indices[3 * t]], b = uv[m.indices[3 * t + 1]], c = uv[m.indices[3 * t + 2]];
    hit.textureCoord = a * bary.x() + b * bary.y() + c * bary.z();
}

// Shortens a query to what the world can hold, so an infinite distance still gives a finite end
// point. Zero means there is nothing to search; a NaN distance ends there too.
float PhysicsWorld::ClipLength(const btVector3& from, const btVector3& dir, float maxDistance, float extent) const {
    if (!(maxDistance > 0) || world_->getNumCollisionObjects() == 0) return 0;
    btVector3 lo, hi;
    broadphase_->getBroadphaseAabb(lo, hi);
    // The farthest corner of the world's bounds from the start is as far as anything can be hit.
    float far = 0;
    for (int i = 0; i < 8; ++i) {
        btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
        far = std::max(far, (corner - from).length());
    }
    (void)dir;
    // For bounds from -5 to 5 on each axis and a start at the origin, the farthest corner is 8.66
    // away; with no extent the limit is 9.66. The extent leaves room for a swept shape whose
    // origin is not its leading edge.
    far += extent + 1.0f;
    return std::isfinite(far) ? std::min(maxDistance, far) : std::min(maxDistance, 1e6f);
}

// Finds the nearest hit and leaves `hit` untouched when it returns false. Pending structure and
// stale bounds are brought up to date first, but transforms are not read here; SyncTransforms or
// Step does that.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask, QueryTriggers triggers,
                           RaycastHit& hit) {
    Flush();
    RefreshAabbs();
    btVector3 d = ToBt(dir);
    if (!(d.length2() > 1e-12f)) return false;
    d.normalize();
    btVector3 from = ToBt(origin);
    float length = ClipLength(from, d, maxDistance, 0);
    if (!(length > 0)) return false;
    RayCallback cb(*this, mask, triggers);
    cb.from = from;
    cb.to = from + d * length;
    // Triangles hit from behind are skipped, so a ray starting inside a mesh passes out through
    // it.
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world_->rayTest(cb.from, cb.to, cb);
    if (!cb.best.rec) return false;
    // The direction has unit length, so fraction times clipped length is the distance in world
    // units.
    FillHit(*cb.best.rec, cb.best.triangle, cb.best.point, cb.best.normal, cb.best.fraction * length, hit);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> out;
    Flush();
    RefreshAabbs();
    btVector3 d = ToBt(dir);
    if (!(d.length2() > 1e-12f)) return out;
    d.normalize();
    btVector3 from = ToBt(origin);
    float length = ClipLength(from, d, maxDistance, 0);
    if (!(length > 0)) return out;
    // `raw_` is a shared scratch list that keeps its memory between queries. Its record pointers
    // are good only until colliders change, so it is turned into results before returning.
    raw_.clear();
    RayCallback cb(*this, mask, triggers);
    cb.from = from;
    cb.to = from + d * length;
    cb.all = &raw_;
    cb.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    world_->rayTest(cb.from, cb.to, cb);
    SortRaw(raw_);
    out.resize(raw_.size());
    for (size_t i = 0; i < raw_.size(); ++i)
        FillHit(*raw_[i].rec, raw_[i].triangle, raw_[i].point, raw_[i].normal, raw_[i].fraction * length, out[i]);
    return out;
}

// Moves the shape without turning it. With `all` set every hit is returned there; otherwise `out`
// is filled up to its size, and since hits are sorted first a short span receives the nearest
// ones. Returns the number written.
int PhysicsWorld::ConvexSweep(const btConvexShape& shape, Vector3 origin, Quaternion rot, Vector3 dir,
                              float maxDistance, uint32_t mask, QueryTriggers triggers, std::span<RaycastHit> out,
                              std::vector<RaycastHit>* all) {
    Flush();
    RefreshAabbs();
    btVector3 d = ToBt(dir);
    if (!(d.length2() > 1e-12f)) return 0;
    d.normalize();
    btVector3 from = ToBt(origin);
    btVector3 lo, hi;
    shape.getAabb(btTransform::getIdentity(), lo, hi);
    // The diagonal of the shape's own box serves as the extent, so it holds for whatever rotation
    // the sweep uses.
    float length = ClipLength(from, d, maxDistance, (hi - lo).length());
    if (!(length > 0)) return 0;
    raw_.clear();
    SweepCallback cb(*this, mask, triggers, &raw_);
    btQuaternion q = ToBtRot(rot);
    world_->convexSweepTest(&shape, btTransform(q, from), btTransform(q, from + d * length), cb);
    SortRaw(raw_);
    if (all) {
        all->resize(raw_.size());
        for (size_t i = 0; i < raw_.size(); ++i)
            FillHit(*raw_[i].rec, raw_[i].triangle, raw_[i].point, raw_[i].normal, raw_[i].fraction * length, (*all)[i]);
        return static_cast<int>(raw_.size());
    }
    int n = static_cast<int>(std::min(raw_.size(), out.size()));
    for (int i = 0; i < n; ++i)
        FillHit(*raw_[i].rec, raw_[i].triangle, raw_[i].point, raw_[i].normal, raw_[i].fraction * length, out[i]);
    return n;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 center, float radius, uint32_t mask, QueryTriggers triggers) {
    Flush();
    RefreshAabbs();
    // Bullet needs a real sphere: a zero, negative or non-finite radius becomes 0.0001, which acts
    // almost as a point.
    btSphereShape sphere(std::max(1e-4f, std::isfinite(radius) ? radius : 0.0f));
    btCollisionObject query;
    query.setCollisionShape(&sphere);
    query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb(*this, &query, mask, triggers);
    world_->contactTest(&query, cb);
    // Sorted by instance id so that the result does not depend on the order of Bullet's contacts.
    std::sort(cb.found.begin(), cb.found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    // `found` is a member, not a local, so without the move it would be copied.
    return std::move(cb.found);
}

}  // namespace Engine::PhysicsDetail
