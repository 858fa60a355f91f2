#pragma once
// Scenes by build index, single and additive loads (synchronous and asynchronous), unloading,
// the active scene, loaded/unloaded notifications, the keep-alive scene, searches.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/base/Signal.h"

namespace Engine {

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    Scene(int buildIndex, std::string name, int handle) : buildIndex_(buildIndex), name_(std::move(name)), handle_(handle) {}
    int BuildIndex() const { return buildIndex_; }
    const std::string& Name() const { return name_; }
    int Handle() const { return handle_; }
    bool IsLoaded() const { return loaded_; }
    bool IsKeepAlive() const { return buildIndex_ == -2; }
    const std::vector<std::shared_ptr<SceneObject>>& Roots() const { return roots_; }
    std::vector<SceneObject*> GetRootObjects() const;

    // Engine-internal: the scene owns its roots.
    std::vector<std::shared_ptr<SceneObject>> roots_;
    bool loaded_ = true;

private:
    int buildIndex_;
    std::string name_;
    int handle_;
};

// Progress of an asynchronous scene operation; it completes on a later frame, never in the call.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    // Raised once at completion, after the scene's objects woke and scene-loaded was raised.
    Signal<AsyncOperation&>& Completed() { return completed_; }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    Signal<AsyncOperation&> completed_;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // One builder per build index; the name is fixed (saved keys are built from it).
    static void Register(int buildIndex, std::string name, Builder builder);
    static bool IsRegistered(int buildIndex);
    static int BuildCount();

    // Immediate load. A single load first ends every loaded scene but the keep-alive one.
    static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Completes on a later frame once its load time has passed; an index outside the table logs
    // an error and returns null.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects at once and completes on a later frame. Null when the scene is
    // not loaded or is the only loaded scene.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    // Tests: seconds of unscaled time an asynchronous load of this index takes (0 = next frame).
    static void SetLoadTime(int buildIndex, float seconds);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int SceneCount();  // loaded scenes, keep-alive excluded
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static bool IsLoaded(int buildIndex);
    static std::string NameOf(int buildIndex);
    // Loaded scenes in load order, the keep-alive scene last (the search order).
    static std::vector<Scene*> SearchOrder();

    // Runs once per process, after the first load of build index 0 woke its objects and before its
    // first frame. The hooks' mutual order is unspecified. Registered at program start; Reset drops them.
    static void AddStartupHook(std::function<void()> hook);

    static Signal<Scene&, LoadSceneMode>& SceneLoaded();
    static Signal<Scene&>& SceneUnloaded();

    // Accepted and ignored headless.
    static void UnloadUnusedAssets() {}
    static void CollectMemory() {}

    // Completes due asynchronous operations; called by the player loop at the start of a frame.
    static void ProcessOperations(float unscaledDelta);
    // Ends every scene and drops the build table; the engine context calls it when it ends.
    static void Reset();
    // The scene new objects go to; made on demand (an empty untitled scene) when none is loaded.
    static Scene* SceneForNewObjects();
    static Scene* KeepAliveScene();
};

// Searches over the loaded scenes in the engine order.
struct Find {
    // First object active in hierarchy with exactly this name.
    static SceneObject* ByName(const std::string& name);
    // Components of T on objects active in hierarchy, enabled or not.
    template <class T>
    static T* FirstOfType();
    template <class T>
    static std::vector<T*> AllOfType();
    // Every live component of T, active or not, templates included.
    template <class T>
    static std::vector<T*> Everywhere();
    // Calls fn on every object in the search order (inactive ones included); stops when it returns true.
    static void Walk(const std::function<bool(SceneObject&)>& fn, bool includeTemplates = false);
};

template <class T>
T* Find::FirstOfType() {
    T* found = nullptr;
    Walk([&](SceneObject& o) {
        if (!o.ActiveInHierarchy()) return false;
        found = o.GetComponent<T>();
        return found != nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> Find::AllOfType() {
    std::vector<T*> out;
    Walk([&](SceneObject& o) {
        if (o.ActiveInHierarchy())
            for (auto* c : o.GetComponents<T>()) out.push_back(c);
        return false;
    });
    return out;
}

template <class T>
std::vector<T*> Find::Everywhere() {
    std::vector<T*> out;
    Walk(
        [&](SceneObject& o) {
            for (auto* c : o.GetComponents<T>()) out.push_back(c);
            return false;
        },
        true);
    return out;
}

}  // namespace Engine
