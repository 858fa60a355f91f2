// Contact tracking: which collider pairs touch after a step, and the messages that follow.
#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/base/Signal.h"
#include "engine/physics/PhysicsMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine::PhysicsDetail {
namespace {

const ObjectTag* TagOf(const btCollisionObject* o) { return static_cast<const ObjectTag*>(o->getUserPointer()); }

// The collider a contact point belongs to on one side (a compound names its child).
ColliderRec* SideOf(const ObjectTag& t, int index) {
    // A plain object's tag names its collider, whatever the index. A compound's tag names a body,
    // and Bullet's child index picks the entry, so body->children must keep the order of the
    // compound's child shapes.
    if (t.collider) return t.collider;
    if (!t.body || index < 0 || index >= static_cast<int>(t.body->children.size())) return nullptr;
    return t.body->children[index];
}

// Uses the velocity saved before the step, since the solver has already changed the live one when
// contacts are read. A static side counts as zero.
Vector3 VelocityOf(const ColliderRec& r) { return r.body ? r.body->preVelocity : Vector3::Zero(); }

// The lower id fills the upper half, so ids 5 and 9 give 0x0000000500000009 and sorting by key
// goes by lower id, then higher. The uint32_t cast stops a negative higher id from spreading its
// sign bits over the lower one.
uint64_t KeyOf(const ColliderRec* lo, const ColliderRec* hi) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(lo->id)) << 32) | static_cast<uint32_t>(hi->id);
}

}  // namespace

bool PhysicsWorld::HasHandlers(ColliderRec& r) {
    // Cached against the component lists: a count and the newest component's id (ids are never
    // reused) change whenever a component is added or removed.
    SceneObject* o = r.collider->gameObject();
    SceneObject* bo = r.body ? r.body->rb->gameObject() : nullptr;
    if (bo == o) bo = nullptr;
    auto sig = [](const SceneObject* x, size_t& count, size_t& last) {
        const auto& cs = x->Components();
        count = cs.size();
        last = cs.empty() ? 0 : static_cast<size_t>(cs.back()->GetInstanceID());
    };
    // Slot 2 holds the body's object, so a change of body refreshes the cache even when counts and
    // ids stay the same. Slots 3 and 4 stay zero when there is no separate body object.
    size_t key[5] = {0, 0, reinterpret_cast<size_t>(bo), 0, 0};
    sig(o, key[0], key[1]);
    if (bo) sig(bo, key[3], key[4]);
    if (std::equal(std::begin(key), std::end(key), std::begin(r.handlerKey))) return r.hasHandlers;
    std::copy(std::begin(key), std::end(key), std::begin(r.handlerKey));
    auto any = [](const SceneObject* x) {
        for (auto& c : x->Components())
            if (dynamic_cast<IContactHandler*>(c.get())) return true;
        return false;
    };
    r.hasHandlers = any(o) || (bo && any(bo));
    return r.hasHandlers;
}

// Forgets one collider's pairs without queuing any message. The id may sit in either half of a
// key, so the whole map is walked.
void PhysicsWorld::PurgePairs(int32_t id) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        int32_t lo = static_cast<int32_t>(it->first >> 32);
        int32_t hi = static_cast<int32_t>(it->first & 0xFFFFFFFFu);
        if (lo == id || hi == id)
            it = pairs_.erase(it);
        else
            ++it;
    }
}

// Collects the contact points worth reporting, sorts them by pair, compares the pairs with those
// in pairs_ from earlier steps, and ends the ones not seen. This only queues messages; Deliver
// calls the handlers.
void PhysicsWorld::GatherContacts() {
    // A new stamp makes the marks of earlier steps stale at once, without a pass over pairs_ to
    // clear them.
    ++stepStamp_;
    points_.clear();
    messages_.clear();
    collisions_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        // Bullet keeps a manifold while bounding boxes overlap, so one without points is no touch.
        if (n == 0) continue;
        const ObjectTag* t0 = TagOf(m->getBody0());
        const ObjectTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1) continue;
        // Null for a compound, whose child is known only per point; such sides are resolved and
        // tested for handlers inside the point loop.
        ColliderRec* fixed0 = t0->collider;
        ColliderRec* fixed1 = t1->collider;
        // Pairs where neither side listens cost nothing more.
        if (fixed0 && fixed1 && !HasHandlers(*fixed0) && !HasHandlers(*fixed1)) continue;
        for (int j = 0; j < n; ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            ColliderRec* c0 = fixed0 ? fixed0 : SideOf(*t0, p.m_index0);
            ColliderRec* c1 = fixed1 ? fixed1 : SideOf(*t1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if ((!fixed0 || !fixed1) && !HasHandlers(*c0) && !HasHandlers(*c1)) continue;
            bool zeroLow = c0->id < c1->id;
            ColliderRec* lo = zeroLow ? c0 : c1;
            ColliderRec* hi = zeroLow ? c1 : c0;
            points_.push_back({KeyOf(lo, hi), lo, hi, m, j, zeroLow});
        }
    }
    // Brings a pair's points together even when they come from several manifolds. Being stable, it
    // keeps them in manifold order, which decides contacts[0].
    std::stable_sort(points_.begin(), points_.end(), [](const PointRef& a, const PointRef& b) { return a.key < b.key; });

    std::vector<Message> enters, stays;
    // Builds what one side receives and returns its index, because a pointer into collisions_
    // would break when the vector grows. first and last bound the pair's range in points_.
    auto collisionFor = [&](ColliderRec* self, ColliderRec* other, size_t first, size_t last, bool withPoints) {
        Collision c;
        c.collider = other->collider;
        c.rigidbody = other->body ? other->body->rb : nullptr;
        c.gameObject = other->collider->gameObject();
        c.thisCollider = self->collider;
        // With self falling at (0, -4, 0) onto a static floor this gives (0, 4, 0).
        c.relativeVelocity = VelocityOf(*other) - VelocityOf(*self);
        if (withPoints) {
            c.contacts.reserve(last - first);
            for (size_t k = first; k < last; ++k) {
                const PointRef& pr = points_[k];
                const btManifoldPoint& p = pr.manifold->getContactPoint(pr.index);
                // Bullet's normal points from body 1 to body 0.
                bool selfIsBody0 = (self == pr.lo) == pr.loIsBody0;
                // When self is hi and lo is not body 0, both comparisons are false and so equal:
                // self is body 0. The normal then already points towards self; for body 1 it is
                // negated.
                btVector3 n = selfIsBody0 ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
                c.contacts.push_back({FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f), FromBt(n),
                                      p.getDistance()});
            }
        }
        collisions_.push_back(std::move(c));
        return static_cast<int>(collisions_.size() - 1);
    };

    for (size_t i = 0; i < points_.size();) {
        size_t j = i;
        while (j < points_.size() && points_[j].key == points_[i].key) ++j;
        ColliderRec* lo = points_[i].lo;
        ColliderRec* hi = points_[i].hi;
        bool trigger = lo->trigger || hi->trigger;
        // inserted is true when the pair wasn't tracked before this step, which later decides
        // between enter and stay.
        auto [it, inserted] = pairs_.try_emplace(points_[i].key);
        PairState& ps = it->second;
        if (!inserted && ps.trigger != trigger) {
            // A collider switched between trigger and solid while touching: the old contact ends.
            if (ps.trigger) {
                messages_.push_back({MessageKind::TriggerExit, lo->collider, hi->collider, -1});
                messages_.push_back({MessageKind::TriggerExit, hi->collider, lo->collider, -1});
            } else {
                messages_.push_back({MessageKind::CollisionExit, lo->collider, hi->collider, collisionFor(lo, hi, i, j, false)});
                messages_.push_back({MessageKind::CollisionExit, hi->collider, lo->collider, collisionFor(hi, lo, i, j, false)});
            }
            // Counts as new from here on, so an enter of the new kind follows the exits just
            // queued.
            inserted = true;
        }
        ps.lo = lo->collider;
        ps.hi = hi->collider;
        ps.trigger = trigger;
        ps.stamp = stepStamp_;
        if (trigger) {
            if (inserted) {
                enters.push_back({MessageKind::TriggerEnter, lo->collider, hi->collider, -1});
                enters.push_back({MessageKind::TriggerEnter, hi->collider, lo->collider, -1});
            }
        } else {
            auto& out = inserted ? enters : stays;
            MessageKind kind = inserted ? MessageKind::CollisionEnter : MessageKind::CollisionStay;
            out.push_back({kind, lo->collider, hi->collider, collisionFor(lo, hi, i, j, true)});
            out.push_back({kind, hi->collider, lo->collider, collisionFor(hi, lo, i, j, true)});
        }
        i = j;
    }

    // Pairs not seen this step have ended.
    std::vector<uint64_t> ended;
    for (auto& [key, ps] : pairs_)
        if (ps.stamp != stepStamp_) ended.push_back(key);
    std::sort(ended.begin(), ended.end());
    for (uint64_t key : ended) {
        PairState ps = pairs_[key];
        pairs_.erase(key);
        ColliderRec* lo = Rec(ps.lo.Get());
        ColliderRec* hi = Rec(ps.hi.Get());
        // A side without a record has left the world, so the contact ends with no exit for either
        // side.
        if (!lo || !hi) continue;
        if (ps.trigger) {
            messages_.push_back({MessageKind::TriggerExit, ps.lo, ps.hi, -1});
            messages_.push_back({MessageKind::TriggerExit, ps.hi, ps.lo, -1});
        } else {
            messages_.push_back({MessageKind::CollisionExit, ps.lo, ps.hi, collisionFor(lo, hi, 0, 0, false)});
            messages_.push_back({MessageKind::CollisionExit, ps.hi, ps.lo, collisionFor(hi, lo, 0, 0, false)});
        }
    }
    messages_.insert(messages_.end(), enters.begin(), enters.end());
    messages_.insert(messages_.end(), stays.begin(), stays.end());
}

// Sends the queued messages in order, checking again before each call that both colliders are
// still there, since an earlier handler may have removed them.
void PhysicsWorld::Deliver() {
    if (messages_.empty()) return;
    // Handlers may step nothing but can add, remove or move anything: work on our own copies.
    std::vector<Message> messages = std::move(messages_);
    std::vector<Collision> collisions = std::move(collisions_);
    messages_.clear();
    collisions_.clear();
    std::vector<Ref<Component>> handlers;
    for (const Message& m : messages) {
        Collider* self = m.self.Get();
        if (!self || !m.other.Get()) continue;
        ColliderRec* sr = Rec(self);
        if (!sr || !Rec(m.other.Get())) continue;  // removed meanwhile: no more news of it
        Ref<SceneObject> targets[2] = {self->gameObject(), sr->body ? sr->body->rb->gameObject() : nullptr};
        if (targets[1] == targets[0].Get()) targets[1] = nullptr;
        for (const Ref<SceneObject>& target : targets) {
            SceneObject* o = target.Get();
            if (!o || !o->ActiveInHierarchy() || o->PendingDestroy()) continue;
            // The list is filled before the first call and holds refs: a handler may add or
            // destroy components, which would disturb a live walk, and a destroyed one then reads
            // as null.
            handlers.clear();
            for (IContactHandler* h : o->GetComponents<IContactHandler>())
                if (auto* c = dynamic_cast<Component*>(h)) handlers.emplace_back(c);
            for (const Ref<Component>& ref : handlers) {
                Component* c = ref.Get();
                Collider* other = m.other.Get();
                if (!c || !other || !m.self.Get() || !target.Get() || !target->ActiveInHierarchy()) continue;
                // A lost handler skips only itself, but a collider without a record ends the loop,
                // as nobody should hear of it again.
                if (!Rec(m.self.Get()) || !Rec(other)) break;
                auto* h = dynamic_cast<IContactHandler*>(c);
                try {
                    switch (m.kind) {
                        case MessageKind::TriggerEnter: h->OnTriggerEnter(*other); break;
                        case MessageKind::TriggerExit: h->OnTriggerExit(*other); break;
                        case MessageKind::CollisionEnter: h->OnCollisionEnter(collisions[m.collision]); break;
                        case MessageKind::CollisionStay: h->OnCollisionStay(collisions[m.collision]); break;
                        case MessageKind::CollisionExit: h->OnCollisionExit(collisions[m.collision]); break;
                    }
                } catch (...) {
                    LogCallbackException("contact message");
                }
            }
        }
    }
}

}  // namespace Engine::PhysicsDetail
