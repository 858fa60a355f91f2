/*
 * Keeps the table of buildable scenes and the list of loaded ones, and carries out loading,
 * unloading and searches over their objects. Synchronous loads run through DoLoad at once;
 * asynchronous ones wait in a queue that ProcessOperations counts down each frame before it calls
 * the same DoLoad. Every scene leaves through EndScene, which runs the callbacks and then parks
 * the scene in a graveyard until the next ProcessOperations. One active scene receives new
 * objects, and a separate keep-alive scene stays outside the loaded list.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <map>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/CoreParts.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

// Negative indices mark scenes made here on demand instead of from the table.
constexpr int kKeepAliveIndex = -2;
constexpr int kUntitledIndex = -1;

struct BuildEntry {
    std::string name;
    SceneManager::Builder builder;
};

struct PendingOp {
    // Shared with the caller, who watches progress and completion through the same object.
    std::shared_ptr<AsyncOperation> op;
    int buildIndex;
    LoadSceneMode mode;
    // The scene is already gone when this is set; only the completion is still due.
    bool unload;
    float remaining;
    float total;
};

struct SceneState final : ContextPart {
    std::map<int, BuildEntry> table;
    std::map<int, float> loadTimes;
    std::vector<std::unique_ptr<Scene>> loaded;  // load order
    std::unique_ptr<Scene> keepAlive;
    Scene* active = nullptr;
    std::vector<std::unique_ptr<Scene>> graveyard;  // unloaded scenes, freed at the next frame
    std::vector<PendingOp> ops;
    std::vector<std::function<void()>> startupHooks;
    bool startupRan = false;
    int nextHandle = 1;
    Signal<Scene&, LoadSceneMode> loadedSignal;
    Signal<Scene&> unloadedSignal;
};

SceneState& S() { return Detail::PartOf<SceneState>(ContextSlot::Scenes); }

// Takes ownership, so the caller must first remove the scene from where it was held. The order is
// disable callbacks, destroy callbacks, then the unloaded signal.
void EndScene(std::unique_ptr<Scene> scene) {
    auto& s = S();
    scene->loaded_ = false;
    // Deactivate first (disable callbacks), then destroy (destroy callbacks).
    auto roots = scene->roots_;
    // Walks a copy of the root list, so changes to roots_ made by a callback cannot upset the
    // loop.
    for (auto& root : roots)
        if (root->ActiveInHierarchy()) {
            std::vector<Component*> comps;
            World::CollectComponents(root.get(), comps);
            for (auto* c : comps) World::Disable(c);
        }
    for (auto& root : roots) World::DestroyObjectNow(root.get(), false);
    scene->roots_.clear();
    if (s.active == scene.get()) s.active = nullptr;
    Scene& ref = *scene;
    // Parked before the signal is raised, so handlers get a valid Scene, and raw pointers to it
    // stay readable until the graveyard is cleared.
    s.graveyard.push_back(std::move(scene));
    s.unloadedSignal.Raise(ref);
    World::MarkOrderDirty();
}

// Moves the scene out of the loaded list, so searches no longer reach it while it is torn down.
// Null when it is not in the list.
std::unique_ptr<Scene> Take(Scene* scene) {
    auto& s = S();
    for (auto it = s.loaded.begin(); it != s.loaded.end(); ++it)
        if (it->get() == scene) {
            auto owned = std::move(*it);
            s.loaded.erase(it);
            return owned;
        }
    return nullptr;
}

Scene* DoLoad(int buildIndex, LoadSceneMode mode) {
    auto& s = S();
    auto entry = s.table.find(buildIndex);
    // Checked before any teardown, so an unknown index leaves the loaded scenes as they were.
    if (entry == s.table.end()) {
        Log::Error("[SceneManager] no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // The old scenes end before the new one is built, so no teardown reaches it.
        while (!s.loaded.empty()) EndScene(Take(s.loaded.front().get()));
        s.active = nullptr;
    }
    auto scene = std::make_unique<Scene>(buildIndex, entry->second.name, s.nextHandle++);
    Scene* raw = scene.get();
    s.loaded.push_back(std::move(scene));
    Scene* previousActive = s.active;
    // Objects made by the builder go to the new scene.
    s.active = raw;
    // Reads as not loaded while the builder runs.
    raw->loaded_ = false;
    try {
        if (entry->second.builder) entry->second.builder(*raw);
    } catch (...) {
        // The load goes on after a failing builder, with whatever objects it had made by then.
        LogCallbackException("scene builder");
    }
    raw->loaded_ = true;
    // An additive load only borrows the active slot for its builder; without an earlier active
    // scene, the new one keeps it.
    if (mode == LoadSceneMode::Additive && previousActive) s.active = previousActive;
    // Gathers the components of all roots first, so they wake as one batch instead of root by
    // root.
    std::vector<Component*> comps;
    for (auto& root : raw->roots_) World::CollectComponents(root.get(), comps);
    World::MarkOrderDirty();
    World::Wake(std::move(comps));
    // Handlers run after the wake and before any start-up hook.
    s.loadedSignal.Raise(*raw, mode);
    if (buildIndex == 0 && !s.startupRan) {
        // Set before the hooks run, so a hook that loads scene 0 again does not start them a
        // second time.
        s.startupRan = true;
        for (auto& hook : s.startupHooks) {
            try {
                hook();
            } catch (...) {
                LogCallbackException("start-up hook");
            }
        }
    }
    return raw;
}

}  // namespace

std::vector<SceneObject*> Scene::GetRootObjects() const {
    std::vector<SceneObject*> out;
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

void SceneManager::Register(int buildIndex, std::string name, Builder builder) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::Register");
    S().table[buildIndex] = {std::move(name), std::move(builder)};
}

bool SceneManager::IsRegistered(int buildIndex) { return S().table.count(buildIndex) != 0; }
int SceneManager::BuildCount() { return static_cast<int>(S().table.size()); }

std::string SceneManager::NameOf(int buildIndex) {
    auto it = S().table.find(buildIndex);
    return it == S().table.end() ? std::string() : it->second.name;
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return DoLoad(buildIndex, mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::LoadSceneAsync");
    auto& s = S();
    if (!s.table.count(buildIndex)) {
        Log::Error("[SceneManager] no scene with build index " + std::to_string(buildIndex));
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Without a set load time the wait is zero, and the load completes at the next
    // ProcessOperations.
    float t = s.loadTimes.count(buildIndex) ? s.loadTimes[buildIndex] : 0.0f;
    s.ops.push_back({op, buildIndex, mode, false, t, t});
    return op;
}

// The scene ends inside this call; only the operation's completion waits for the next
// ProcessOperations. Returns null when the scene is not loaded or is the only one, so unloading
// never empties the list.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int buildIndex) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::UnloadSceneAsync");
    auto& s = S();
    Scene* scene = GetSceneByBuildIndex(buildIndex);
    if (!scene || s.loaded.size() < 2) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    auto owned = Take(scene);
    if (s.active == scene) s.active = nullptr;
    EndScene(std::move(owned));
    // Falls back to the scene that has been loaded longest.
    if (!s.active && !s.loaded.empty()) s.active = s.loaded.front().get();
    op->progress_ = 0.9f;
    s.ops.push_back({op, buildIndex, LoadSceneMode::Additive, true, 0.0f, 0.0f});
    return op;
}

// Hooks must be added before the first load of scene 0; later ones are not run by it.
void SceneManager::AddStartupHook(std::function<void()> hook) { S().startupHooks.push_back(std::move(hook)); }

void SceneManager::SetLoadTime(int buildIndex, float seconds) { S().loadTimes[buildIndex] = seconds; }

// Called once per frame with unscaled time, so loads progress while the game is paused. It first
// sorts operations into due and waiting, then completes the due ones, since completing runs
// builders and handlers that may queue more.
void SceneManager::ProcessOperations(float unscaledDelta) {
    auto& s = S();
    // Frees the scenes that ended since the last call; raw pointers to them are invalid from here
    // on.
    s.graveyard.clear();
    // Ties complete in start order.
    size_t count = s.ops.size();
    std::vector<PendingOp> due;
    std::vector<PendingOp> keep;
    for (size_t i = 0; i < count; ++i) {
        PendingOp op = s.ops[i];
        op.remaining -= unscaledDelta;
        if (op.remaining <= 0.0f) {
            due.push_back(op);
        } else {
            // Progress stays at or below 0.9 until the scene is really there: with 0.5 of 2
            // seconds remaining it reads 0.675.
            op.op->progress_ = op.total > 0 ? std::min(0.9f, 0.9f * (1.0f - op.remaining / op.total)) : 0.0f;
            keep.push_back(op);
        }
    }
    for (size_t i = count; i < s.ops.size(); ++i) keep.push_back(s.ops[i]);
    // Stored before anything completes, so an operation started by a builder or handler joins this
    // list and waits for a later call.
    s.ops = std::move(keep);
    for (auto& op : due) {
        if (!op.unload) DoLoad(op.buildIndex, op.mode);
        op.op->progress_ = 1.0f;
        // Set before the signal, so handlers already see the operation as done.
        op.op->done_ = true;
        op.op->completed_.Raise(*op.op);
    }
}

Scene* SceneManager::GetActiveScene() { return S().active; }

// Accepts only scenes in the loaded list; null and the keep-alive scene are refused and the active
// scene stays.
bool SceneManager::SetActiveScene(Scene* scene) {
    ENGINE_ASSERT_MAIN_THREAD("SceneManager::SetActiveScene");
    auto& s = S();
    for (auto& l : s.loaded)
        if (l.get() == scene) {
            s.active = scene;
            return true;
        }
    return false;
}

int SceneManager::SceneCount() { return static_cast<int>(S().loaded.size()); }

Scene* SceneManager::GetSceneAt(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.loaded.size())) return nullptr;
    return s.loaded[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    // When an index was loaded additively more than once, the earliest load is returned.
    for (auto& l : S().loaded)
        if (l->BuildIndex() == buildIndex) return l.get();
    return nullptr;
}

bool SceneManager::IsLoaded(int buildIndex) { return GetSceneByBuildIndex(buildIndex) != nullptr; }

std::vector<Scene*> SceneManager::SearchOrder() {
    auto& s = S();
    std::vector<Scene*> out;
    for (auto& l : s.loaded) out.push_back(l.get());
    // Last, so objects in ordinary scenes are found ahead of kept ones.
    if (s.keepAlive) out.push_back(s.keepAlive.get());
    return out;
}

Signal<Scene&, LoadSceneMode>& SceneManager::SceneLoaded() { return S().loadedSignal; }
Signal<Scene&>& SceneManager::SceneUnloaded() { return S().unloadedSignal; }

// Never returns null: it takes the active scene, else the earliest loaded one, else it makes an
// untitled scene. The choice is stored as active, so later objects land in the same place.
Scene* SceneManager::SceneForNewObjects() {
    auto& s = S();
    if (s.active) return s.active;
    if (!s.loaded.empty()) return s.active = s.loaded.front().get();
    s.loaded.push_back(std::make_unique<Scene>(kUntitledIndex, "Untitled", s.nextHandle++));
    return s.active = s.loaded.back().get();
}

// Made on first use and held apart from the loaded list, so a Single load does not end it.
Scene* SceneManager::KeepAliveScene() {
    auto& s = S();
    if (!s.keepAlive) s.keepAlive = std::make_unique<Scene>(kKeepAliveIndex, "KeepAlive", s.nextHandle++);
    return s.keepAlive.get();
}

void SceneManager::Reset() {
    // Scenes end newest first and the keep-alive scene last. Tables and signals are cleared only
    // afterwards, so teardown callbacks and unload handlers still work. nextHandle is not reset,
    // so scene handles are not reused.
    auto& s = S();
    while (!s.loaded.empty()) EndScene(Take(s.loaded.back().get()));
    if (s.keepAlive) EndScene(std::move(s.keepAlive));
    s.graveyard.clear();
    s.ops.clear();
    s.table.clear();
    s.loadTimes.clear();
    s.active = nullptr;
    // A fresh engine starts with no start-up hooks; tests register the ones they need.
    s.startupRan = false;
    s.startupHooks.clear();
    s.loadedSignal.RemoveAll();
    s.unloadedSignal.RemoveAll();
}

namespace Detail {
std::unique_ptr<ContextPart> MakeScenesPart() { return std::make_unique<SceneState>(); }
}  // namespace Detail

SceneObject* Find::ByName(const std::string& name) {
    SceneObject* found = nullptr;
    Walk([&](SceneObject& o) {
        if (o.ActiveInHierarchy() && o.Name() == name) {
            found = &o;
            return true;
        }
        return false;
    });
    return found;
}

namespace {
// Visits a parent before its children and stops everything once fn returns true. A destroyed
// object is skipped with its whole subtree.
bool WalkTree(SceneObject& o, const std::function<bool(SceneObject&)>& fn) {
    if (o.IsDestroyed()) return false;
    if (fn(o)) return true;
    // A copy, so fn may add, remove or move children during the walk.
    auto children = o.Children();
    for (auto& c : children)
        if (WalkTree(*c, fn)) return true;
    return false;
}
}  // namespace

// Inactive objects are visited too, so callers such as ByName filter for themselves. Templates
// come last and only on request.
void Find::Walk(const std::function<bool(SceneObject&)>& fn, bool includeTemplates) {
    for (Scene* scene : SceneManager::SearchOrder()) {
        auto roots = scene->Roots();
        for (auto& r : roots)
            if (WalkTree(*r, fn)) return;
    }
    if (includeTemplates) {
        for (auto& t : Templates::All())
            if (WalkTree(*t, fn)) return;
    }
}

}  // namespace Engine
