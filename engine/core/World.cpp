#include "engine/core/World.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/CoreParts.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"

namespace Engine {
namespace {

struct WorldState final : ContextPart {
    // Ends every scene and template while every other part still works, so their objects'
    // disable and destroy callbacks run as at any unload.
    void Stop() override {
        SceneManager::Reset();
        Templates::Reset();
        World::ProcessDestroys();
        fixedList.clear();
        updateList.clear();
        lateList.clear();
        startQueue.clear();
        destroyQueue.clear();
    }
    Signal<SceneObject*> deactivated;
    bool dirty = true;
    std::vector<std::shared_ptr<Component>> fixedList, updateList, lateList;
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


void Rebuild() {
    auto& w = W();
    w.fixedList.clear();
    w.updateList.clear();
    w.lateList.clear();
    std::vector<Component*> all;
    for (Scene* scene : SceneManager::SearchOrder())
        for (auto& root : scene->Roots()) World::CollectComponents(root.get(), all);
    for (Component* c : all) {
        if (!c->HasAwoken() || c->IsDestroyed()) continue;
        auto sp = std::static_pointer_cast<Component>(c->shared_from_this());
        if (World::WantsFixed(c)) w.fixedList.push_back(sp);
        if (World::WantsUpdate(c)) w.updateList.push_back(sp);
        if (World::WantsLate(c)) w.lateList.push_back(std::move(sp));
    }
    auto byOrder = [](const std::shared_ptr<Component>& a, const std::shared_ptr<Component>& b) {
        return a->ExecutionOrder() < b->ExecutionOrder();
    };
    std::stable_sort(w.fixedList.begin(), w.fixedList.end(), byOrder);
    std::stable_sort(w.updateList.begin(), w.updateList.end(), byOrder);
    std::stable_sort(w.lateList.begin(), w.lateList.end(), byOrder);
    w.dirty = false;
}

}  // namespace

void World::CollectComponents(SceneObject* root, std::vector<Component*>& out) {
    for (auto& c : root->components_) out.push_back(c.get());
    for (auto& child : root->children_) CollectComponents(child.get(), out);
}

Signal<SceneObject*>& World::ObjectDeactivated() { return W().deactivated; }

void World::MarkOrderDirty() { W().dirty = true; }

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
        W().dirty = true;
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
        for (Component* c : off) keep.push_back(c->shared_from_this());
        for (Component* c : off) Disable(c);
    }
    if (on.empty()) return;
    std::vector<Component*> wake;
    std::vector<std::shared_ptr<Object>> keep;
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
    std::stable_sort(queue.begin(), queue.end(), [](auto& a, auto& b) { return a->order_ < b->order_; });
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
// dropped after the pass, so later frames skip them for free.
template <class Wants, class Call>
void RunPass(std::vector<std::shared_ptr<Component>>& list, Wants wants, Call call, const char* what) {
    bool prune = false;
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
        if (!wants(c)) prune = true;
    }
    if (prune)
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& c) { return !wants(c.get()); }), list.end());
}
}  // namespace

void World::RunFixedUpdate() {
    if (W().dirty) Rebuild();
    RunPass(W().fixedList, [](const Component* c) { return WantsFixed(c); }, [](Component* c) { c->FixedUpdate(); }, "FixedUpdate");
}

void World::RunUpdate() {
    if (W().dirty) Rebuild();
    RunPass(W().updateList, [](const Component* c) { return WantsUpdate(c); }, [](Component* c) { c->Update(); }, "Update");
}

void World::RunLateUpdate() {
    if (W().dirty) Rebuild();
    RunPass(W().lateList, [](const Component* c) { return WantsLate(c); }, [](Component* c) { c->LateUpdate(); }, "LateUpdate");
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

    // Release it from its parent or scene.
    std::vector<std::shared_ptr<SceneObject>>* list = nullptr;
    // Without detach the caller drops the whole list at once (a scene's roots).
    if (detach) list = obj->parent_ ? &obj->parent_->children_ : (obj->scene_ ? &obj->scene_->roots_ : nullptr);
    if (list) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == obj; });
        if (it != list->end()) list->erase(it);
    }
    obj->parent_ = nullptr;
    W().dirty = true;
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
    if (owner) {
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
        if (it != list.end()) list.erase(it);
    }
    W().dirty = true;
}

namespace Detail {
std::unique_ptr<ContextPart> MakeWorldPart() { return std::make_unique<WorldState>(); }
}  // namespace Detail

}  // namespace Engine
