#pragma once
// The scene starter: the abstract scene component each game scene carries one subclass of. It has
// the lowest execution order, so it wakes before any other component of its scene. Waking builds
// the scene's Core and fills it, in order: InitData (data components), InitManagers (the
// framework's managers), the component wrappers on the starter's own scene object, SetReady,
// InitModules (editor-set modules), InitSystems (the scene's systems). Starting runs Core.OnStart;
// being destroyed with the scene runs Core.Dispose.
//
// Subclasses override the Init steps, call the base step first and register through the member
// Core (which hides the class inside subclasses: reach the class as Halcyra::Core).
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "framework/core/Core.h"

namespace Halcyra::Starters {

class Starter : public Engine::Component {
public:
    using Modules = std::vector<std::shared_ptr<Engine::Object>>;

    static constexpr int kExecutionOrder = std::numeric_limits<int>::min();

    // The running starter: the cached one while it is alive, else the first active Starter found
    // in the loaded scenes (then cached); null when there is none. The cache belongs to the engine
    // context. Main thread.
    static Starter* Instance();

    int ExecutionOrder() const override { return kExecutionOrder; }

    // What the editor sets; scene builders call these before the scene wakes. Missing modules
    // (nullopt) register nothing at all, not even the loadable ones; an empty list lets the
    // loadable ones through.
    void SetModules(std::optional<Modules> modules) { _modules = std::move(modules); }
    void SetLoadableModules(std::optional<Modules> modules) { loadableModules = std::move(modules); }

protected:
    Starter() = default;
    Starter(const Starter&) = default;

    // Nothing in the base: the scene's data components go here. No manager exists yet.
    virtual void InitData();
    // Each module of _modules in array order, then each of loadableModules, into Core::Instance().
    virtual void InitModules();
    // ManagerUpdate, ManagerEvents, EntitiesManager, ManagerTimers, TimersUpdater, PoolComponents,
    // then a PoolSceneObject under the active scene object "Pools" (made in the active scene when
    // there is none).
    virtual void InitManagers();
    // Nothing in the base: the scene's systems go here, one by one.
    virtual void InitSystems();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The Core built when the starter woke; null before.
    std::shared_ptr<Halcyra::Core> Core;

private:
    // Links every component wrapper on this scene object (enabled or not, in attachment order).
    void LinkOwnWrappers();

    std::optional<Modules> loadableModules;
    std::optional<Modules> _modules;
};

}  // namespace Halcyra::Starters
