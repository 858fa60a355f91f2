#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/CoreParts.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"

namespace Engine {
namespace {

enum ListId { kFixed, kUpdate, kLate, kLists };

struct WorldState final : ContextPart {
    // Ends every scene and template while every other part still works, so their objects'
    // disable and destroy callbacks run as at any unload.
    void Stop() override {
        SceneManager::Reset();
        Templates::Reset();
        World::ProcessDestroys();
        for (int k = 0; k < kLists; ++k) {
            lists[k].clear();
            pending[k].clear();
        }
        retired.clear();
        unwanted.clear();
        startQueue.clear();
        destroyQueue.clear();
    }
    Signal<SceneObject*> deactivated;
    // Stale lists: the next pass rebuilds them from the hierarchy.
    bool dirty = true;
    // Sorted by World::InEngineOrder; they hold every woken, live component of the loaded
    // scenes that still wants the callback.
    std::vector<std::shared_ptr<Component>> lists[kLists];
    // What woke while its list was walked; it joins the list when the walk ends.
    std::vector<std::shared_ptr<Component>> pending[kLists];
    bool walking[kLists] = {};
    // Positions a walk found no longer wanting its callback (kept to reuse the memory).
    std::vector<size_t> dropped;
    // The search order the lists were last built for; a scene missing here marks them stale.
    std::vector<Scene*> sceneOrder;
    uint64_t nextSiblingKey = 1;
    // Entries moved by in-place edits since the last pass: past a rebuild's worth, rebuild instead.
    size_t shifted = 0;
    // Components taken out of the lists stay allocated until the next pass: code may still hold
    // their raw pointers to the end of the frame (a manager taking out a destroyed widget).
    std::vector<std::shared_ptr<Component>> retired;
    // By exact type, the callbacks (bit per list) it was seen to leave to the defaults: its new
    // components skip those lists from the start instead of joining them for one call.
    std::unordered_map<const void*, uint8_t> unwanted;
    std::vector<std::shared_ptr<Component>> startQueue;
    std::vector<std::shared_ptr<Object>> destroyQueue;
};

WorldState& W() { return Detail::PartOf<WorldState>(ContextSlot::World); }

template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (...) {
        LogCallbackException(what);
    }
}

bool Wants(const Component* c, int list) {
    switch (list) {
        case kFixed:
            return World::WantsFixed(c);
        case kUpdate:
            return World::WantsUpdate(c);
        default:
            return World::WantsLate(c);
    }
}

int SceneRank(const Scene* scene) {
    const auto& order = W().sceneOrder;
    for (size_t i = 0; i < order.size(); ++i)
        if (order[i] == scene) return static_cast<int>(i);
    return -1;
}

int Depth(const SceneObject* o) {
    int d = 0;
    for (o = o->Parent(); o; o = o->Parent()) ++d;
    return d;
}

// Edits in place cost a move of the list's tail each; a burst of them costs at most what one
// rebuild would, after which the lists are rebuilt once instead.
void Spend(size_t moved) {
    auto& w = W();
    w.shifted += moved;
    size_t total = 0;
    for (auto& list : w.lists) total += list.size();
    if (w.shifted > 8 * total + 1024) w.dirty = true;
}

void InsertSorted(std::vector<std::shared_ptr<Component>>& list, std::shared_ptr<Component> c) {
    auto it = std::upper_bound(list.begin(), list.end(), c.get(),
                               [](const Component* x, const std::shared_ptr<Component>& e) {
                                   return World::InEngineOrder(x, e.get());
                               });
    const auto moved = static_cast<size_t>(list.end() - it);
    list.insert(it, std::move(c));
    Spend(moved);
}

// False when c was not there.
bool EraseSorted(std::vector<std::shared_ptr<Component>>& list, Component* c) {
    auto it = std::lower_bound(list.begin(), list.end(), c,
                               [](const std::shared_ptr<Component>& e, const Component* x) {
                                   return World::InEngineOrder(e.get(), x);
                               });
    if (it == list.end() || it->get() != c) return false;
    const auto moved = static_cast<size_t>(list.end() - it - 1);
    list.erase(it);
    Spend(moved);
    return true;
}

}  // namespace

void World::CollectComponents(SceneObject* root, std::vector<Component*>& out) {
    for (auto& c : root->components_) out.push_back(c.get());
    for (auto& child : root->children_) CollectComponents(child.get(), out);
}

void World::NumberAndCollect(SceneObject* obj, std::vector<Component*>& out) {
    for (auto& c : obj->components_) out.push_back(c.get());
    for (auto& child : obj->children_) {
        child->siblingKey_ = W().nextSiblingKey++;
        NumberAndCollect(child.get(), out);
    }
}

void World::Rebuild() {
    auto& w = W();
    for (auto& list : w.lists) list.clear();
    w.sceneOrder = SceneManager::SearchOrder();
    std::vector<Component*> all;
    // The keys are handed out again in tree order, so the in-place edits that follow start from
    // keys that agree with the hierarchy whatever moved it.
    for (Scene* scene : w.sceneOrder)
        for (auto& root : scene->Roots()) {
            root->siblingKey_ = w.nextSiblingKey++;
            NumberAndCollect(root.get(), all);
        }
    for (Component* c : all) {
        if (!c->HasAwoken() || c->IsDestroyed()) continue;
        auto sp = std::static_pointer_cast<Component>(c->shared_from_this());
        for (int k = 0; k < kLists; ++k)
            if (Wants(c, k)) w.lists[k].push_back(sp);
    }
    for (auto& list : w.lists)
        std::stable_sort(list.begin(), list.end(),
                         [](const std::shared_ptr<Component>& a, const std::shared_ptr<Component>& b) {
                             return a->order_ < b->order_;
                         });
    w.dirty = false;
    w.shifted = 0;
}

bool World::InEngineOrder(const Component* a, const Component* b) {
    if (a->order_ != b->order_) return a->order_ < b->order_;
    const SceneObject* x = a->owner_;
    const SceneObject* y = b->owner_;
    if (x == y) {
        for (auto& c : x->components_) {
            if (c.get() == b) return false;
            if (c.get() == a) return true;
        }
        return false;
    }
    if (x->scene_ != y->scene_) return SceneRank(x->scene_) < SceneRank(y->scene_);
    int dx = Depth(x), dy = Depth(y);
    for (; dx > dy; --dx) x = x->parent_;
    // b's object is an ancestor of a's: its components come first.
    if (x == y) return false;
    for (; dy > dx; --dy) y = y->parent_;
    if (x == y) return true;
    while (x->parent_ != y->parent_) {
        x = x->parent_;
        y = y->parent_;
    }
    return x->siblingKey_ < y->siblingKey_;
}

void World::AddToLists(Component* c) {
    auto& w = W();
    if (c->typeKey_)
        if (auto it = w.unwanted.find(c->typeKey_); it != w.unwanted.end()) {
            if (it->second & (1u << kFixed)) c->wantsFixed_ = false;
            if (it->second & (1u << kUpdate)) c->wantsUpdate_ = false;
            if (it->second & (1u << kLate)) c->wantsLate_ = false;
        }
    // A stale set is rebuilt from the hierarchy, which finds this one too.
    if (w.dirty) return;
    if (!c->owner_ || SceneRank(c->owner_->scene_) < 0) {
        w.dirty = true;
        return;
    }
    auto sp = std::static_pointer_cast<Component>(c->shared_from_this());
    for (int k = 0; k < kLists; ++k) {
        if (!Wants(c, k)) continue;
        if (w.walking[k])
            w.pending[k].push_back(sp);
        else
            InsertSorted(w.lists[k], sp);
    }
}

void World::RemoveFromLists(Component* c) {
    auto& w = W();
    if (w.dirty || !c || !c->awoken_ || !c->owner_) return;
    // A walk holds positions in its list; a destroy inside one (a scene torn down from a
    // callback) leaves the lists to the rebuild.
    for (bool walking : w.walking)
        if (walking) {
            w.dirty = true;
            return;
        }
    if (SceneRank(c->owner_->scene_) < 0) {
        w.dirty = true;
        return;
    }
    // Only a list it stopped wanting may lack it; anything else means the lists lost their
    // order, and a rebuild puts them right.
    w.retired.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    for (int k = 0; k < kLists && !w.dirty; ++k)
        if (!EraseSorted(w.lists[k], c) && Wants(c, k)) w.dirty = true;
}

uint64_t World::NextSiblingKey() {
    return W().nextSiblingKey++;
}

Signal<SceneObject*>& World::ObjectDeactivated() { return W().deactivated; }

void World::MarkOrderDirty() { W().dirty = true; }

std::vector<Component*> World::ListForTesting(CallbackList list) {
    std::vector<Component*> out;
    for (auto& c : W().lists[static_cast<int>(list)]) out.push_back(c.get());
    return out;
}

std::vector<Component*> World::RebuiltListForTesting(CallbackList list) {
    std::vector<Component*> all, out;
    for (Scene* scene : SceneManager::SearchOrder())
        for (auto& root : scene->Roots()) CollectComponents(root.get(), all);
    for (Component* c : all)
        if (c->HasAwoken() && !c->IsDestroyed() && Wants(c, static_cast<int>(list))) out.push_back(c);
    std::stable_sort(out.begin(), out.end(),
                     [](Component* a, Component* b) { return a->order_ < b->order_; });
    return out;
}

bool World::ListsStaleForTesting() {
    return W().dirty;
}

void World::Wake(std::vector<Component*> components) {
    ENGINE_ASSERT_MAIN_THREAD("World::Wake");
    std::stable_sort(components.begin(), components.end(),
                     [](Component* a, Component* b) { return a->order_ < b->order_; });
    // Keep them alive while their callbacks run: a callback may destroy their objects.
    std::vector<std::shared_ptr<Object>> keep;
    keep.reserve(components.size());
    for (Component* c : components) keep.push_back(c->shared_from_this());
    for (Component* c : components) {
        if (c->awoken_ || c->IsDestroyed() || c->pendingDestroy_) continue;
        if (!c->owner_ || !c->owner_->ActiveInHierarchy()) continue;
        // A scene still being built wakes as a whole once its builder is done.
        if (!c->owner_->scene_ || !c->owner_->scene_->loaded_) continue;
        c->awoken_ = true;
        AddToLists(c);
        Guarded("Awake", [&] { c->Awake(); });
        if (c->enabled_) Enable(c);
    }
}

void World::Enable(Component* c) {
    if (c->enabledCalled_ || !c->awoken_ || c->IsDestroyed() || c->pendingDestroy_ || !c->enabled_) return;
    if (!c->owner_ || !c->owner_->ActiveInHierarchy()) return;
    c->enabledCalled_ = true;
    if (!c->started_ && !c->inStartQueue_) {
        c->inStartQueue_ = true;
        W().startQueue.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
    }
    Guarded("OnEnable", [&] { c->OnEnable(); });
}

void World::Disable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    Guarded("OnDisable", [&] { c->OnDisable(); });
}

void World::ApplyActivation(const std::vector<Component*>& on, const std::vector<Component*>& off) {
    ENGINE_ASSERT_MAIN_THREAD("World::ApplyActivation");
    if (!off.empty()) {
        std::vector<std::shared_ptr<Object>> keep;
        keep.reserve(off.size());
        for (Component* c : off) keep.push_back(c->shared_from_this());
        for (Component* c : off) Disable(c);
    }
    if (on.empty()) return;
    std::vector<Component*> wake;
    std::vector<std::shared_ptr<Object>> keep;
    keep.reserve(on.size());
    for (Component* c : on) keep.push_back(c->shared_from_this());
    for (Component* c : on) {
        if (!c->awoken_)
            wake.push_back(c);
        else
            Enable(c);
    }
    Wake(std::move(wake));
}

void World::StartPoint() {
    ENGINE_ASSERT_MAIN_THREAD("World::StartPoint");
    auto& w = W();
    if (w.startQueue.empty()) return;
    auto queue = std::move(w.startQueue);
    w.startQueue.clear();
    // Only what can start is ordered: the rest is not in the hierarchy any more, or starts when
    // it is enabled again.
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                               [](const std::shared_ptr<Component>& c) {
                                   if (!c->started_ && !c->IsDestroyed() && !c->pendingDestroy_ &&
                                       c->enabledCalled_ && c->owner_)
                                       return false;
                                   c->inStartQueue_ = false;
                                   return true;
                               }),
                queue.end());
    if (queue.size() > 1) {
        bool known = !w.dirty;
        for (size_t i = 0; i < queue.size() && known; ++i) known = SceneRank(queue[i]->owner_->scene_) >= 0;
        if (!known) Rebuild();
        std::stable_sort(queue.begin(), queue.end(),
                         [](const std::shared_ptr<Component>& a, const std::shared_ptr<Component>& b) {
                             return InEngineOrder(a.get(), b.get());
                         });
    }
    for (auto& c : queue) {
        c->inStartQueue_ = false;
        if (c->started_ || c->IsDestroyed() || c->pendingDestroy_) continue;
        // Not enabled any more: it starts when it is enabled again.
        if (!c->enabledCalled_) continue;
        c->started_ = true;
        Guarded("Start", [&] { c->Start(); });
    }
}

namespace {
// Walks one callback list; entries whose component turned out not to need the callback are
// dropped after the pass, so later frames skip them for free. The list keeps its positions
// during the walk: what wakes meanwhile joins it afterwards.
template <class Call>
void RunPass(int k, Call call, const char* what) {
    auto& w = W();
    auto& list = w.lists[k];
    w.walking[k] = true;
    w.dropped.clear();
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        // The components are spread over the heap; fetching ahead hides most of the misses.
        if (i + 8 < n) __builtin_prefetch(list[i + 8].get());
        Component* c = list[i].get();
        if (!c->IsActiveAndEnabled() || !c->HasStarted() || c->PendingDestroy()) continue;
        try {
            call(c);
        } catch (...) {
            LogCallbackException(what);
        }
        if (!Wants(c, k)) {
            w.dropped.push_back(i);
            if (const void* type = World::TypeKeyOf(c)) w.unwanted[type] |= static_cast<uint8_t>(1u << k);
        }
    }
    w.walking[k] = false;
    auto pending = std::move(w.pending[k]);
    w.pending[k].clear();
    // Stale lists are rebuilt whole at the next pass.
    if (w.dirty) return;
    if (!w.dropped.empty()) {
        size_t out = w.dropped.front(), next = 0;
        for (size_t i = out; i < list.size(); ++i) {
            if (next < w.dropped.size() && w.dropped[next] == i) {
                ++next;
                continue;
            }
            list[out++] = std::move(list[i]);
        }
        list.resize(out);
        Spend(list.size() - w.dropped.front());
    }
    for (auto& c : pending)
        if (!w.dirty && !c->IsDestroyed()) InsertSorted(list, std::move(c));
}
void BeginPass() {
    auto& w = W();
    w.shifted = 0;
    w.retired.clear();
}
}  // namespace

void World::RunFixedUpdate() {
    if (W().dirty) Rebuild();
    BeginPass();
    RunPass(
        kFixed, [](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
}

void World::RunUpdate() {
    if (W().dirty) Rebuild();
    BeginPass();
    RunPass(
        kUpdate, [](Component* c) { c->Update(); }, "Update");
}

void World::RunLateUpdate() {
    if (W().dirty) Rebuild();
    BeginPass();
    RunPass(
        kLate, [](Component* c) { c->LateUpdate(); }, "LateUpdate");
}

void World::QueueDestroy(Object* obj) {
    if (auto sp = obj->weak_from_this().lock()) W().destroyQueue.push_back(std::move(sp));
}

void World::ProcessDestroys() {
    auto& w = W();
    // Destroys requested by OnDestroy callbacks are handled in the same pass.
    for (int round = 0; round < 64 && !w.destroyQueue.empty(); ++round) {
        auto queue = std::move(w.destroyQueue);
        w.destroyQueue.clear();
        for (auto& o : queue) {
            if (o->IsDestroyed()) continue;
            if (auto* so = dynamic_cast<SceneObject*>(o.get()))
                DestroyObjectNow(so);
            else if (auto* c = dynamic_cast<Component*>(o.get()))
                DestroyComponentNow(c);
        }
    }
}

void World::DestroyObjectNow(SceneObject* obj, bool detach) {
    if (!obj || obj->IsDestroyed()) return;
    auto keepObj = std::static_pointer_cast<SceneObject>(obj->shared_from_this());
    std::vector<SceneObject*> objects;
    std::vector<SceneObject*> stack{obj};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        o->pendingDestroy_ = true;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    std::vector<Component*> comps;
    CollectComponents(obj, comps);
    std::vector<std::shared_ptr<Object>> keep;
    for (Component* c : comps) {
        keep.push_back(c->shared_from_this());
        c->pendingDestroy_ = true;
    }
    ObjectDeactivated().Raise(obj);
    for (Component* c : comps) Disable(c);
    for (Component* c : comps)
        if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
    for (Component* c : comps) c->MarkDestroyed();
    for (SceneObject* o : objects) o->activeInHierarchy_ = false;
    for (SceneObject* o : objects) o->MarkDestroyed();
    if (detach) {
        // Collected again: the callbacks may have added to the subtree.
        comps.clear();
        CollectComponents(obj, comps);
        for (Component* c : comps) RemoveFromLists(c);
    } else {
        // A scene's teardown: every root goes, so one rebuild is cheaper than taking each out.
        W().dirty = true;
    }

    // Release it from its parent or scene.
    std::vector<std::shared_ptr<SceneObject>>* list = nullptr;
    // Without detach the caller drops the whole list at once (a scene's roots).
    if (detach) list = obj->parent_ ? &obj->parent_->children_ : (obj->scene_ ? &obj->scene_->roots_ : nullptr);
    if (list) {
        // From the back: what is destroyed is most often what was made last.
        auto it = std::find_if(list->rbegin(), list->rend(), [&](auto& p) { return p.get() == obj; });
        if (it != list->rend()) list->erase(std::next(it).base());
    }
    obj->parent_ = nullptr;
}

void World::DestroyComponentNow(Component* c) {
    if (!c || c->IsDestroyed()) return;
    SceneObject* owner = c->owner_;
    if (owner && owner->transform_ == c) {
        Log::Error("[Engine] a transform cannot be destroyed on its own; destroy its object");
        c->pendingDestroy_ = false;
        return;
    }
    auto keep = c->shared_from_this();
    c->pendingDestroy_ = true;
    Disable(c);
    if (c->awoken_) Guarded("OnDestroy", [&] { c->OnDestroy(); });
    c->MarkDestroyed();
    // While it is still on its object, where the lists look for it.
    RemoveFromLists(c);
    if (owner) {
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
}

namespace Detail {
std::unique_ptr<ContextPart> MakeWorldPart() { return std::make_unique<WorldState>(); }
}  // namespace Detail

}  // namespace Engine
