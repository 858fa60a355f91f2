/*
 * Takes a Core through the life of a scene object: Awake creates and fills it, Start starts it and
 * OnDestroy disposes it. Awake's order is fixed: managers go in first, then wrappers found on the
 * same object, and modules only after SetReady. Instance is a separate lookup, cached per engine
 * context.
 */
#include "framework/core/Starter.h"

#include "engine/base/ContextLocal.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/EntitiesManager.h"
#include "framework/events/ManagerEvents.h"
#include "framework/pools/PoolComponents.h"
#include "framework/pools/PoolSceneObject.h"
#include "framework/timers/ManagerTimers.h"
#include "framework/timers/TimersUpdater.h"

namespace Halcyra::Starters {

namespace {
struct CachedStarter {
    Engine::Ref<Starter> starter;
};
}  // namespace

Starter* Starter::Instance() {
    auto& cache = Engine::ContextLocal<CachedStarter>();
    // When the cache yields nothing, including after an earlier miss, the search runs again.
    if (Starter* cached = cache.starter.Get()) return cached;
    Starter* found = Engine::Find::FirstOfType<Starter>();
    cache.starter = Engine::Ref<Starter>(found);
    return found;
}

void Starter::Awake() {
    Core = Halcyra::Core::Create();
    InitData();
    InitManagers();
    LinkOwnWrappers();
    Core->SetReady();
    InitModules();
    InitSystems();
}

void Starter::Start() {
    if (Core) Core->OnStart();
}

void Starter::OnDestroy() {
    if (Core) Core->Dispose();
}

void Starter::InitData() {}

void Starter::InitManagers() {
    // OnAwake of this manager needs a shared_ptr owner, which Add<T>() provides by creating the
    // object itself.
    Core->Add<Framework::Managers::ManagerUpdate>();
    Core->Add<Managers::ManagerEvents>();
    Core->Add<Entities::EntitiesManager>();
    Core->Add<Managers::ManagerTimers>();
    Core->Add<Managers::TimersUpdater>();
    Core->Add<Pools::PoolComponents>();
    Engine::SceneObject* pools = Engine::Find::ByName("Pools");
    if (pools == nullptr) pools = Engine::SceneObject::Create("Pools").Get();
    // Built by hand because its constructor takes the parent transform, while Add<T>() can only
    // default-construct.
    Core->Add(std::make_shared<Pools::PoolSceneObject>(pools->transform()));
}

void Starter::LinkOwnWrappers() {
    // Copied: a wrapper's Link may add components to this object.
    const std::vector<Framework::Components::ComponentWrapper<>*> wrappers =
        gameObject()->GetComponents<Framework::Components::ComponentWrapper<>>();
    for (auto* wrapper : wrappers) wrapper->Link(Core.get());
}

void Starter::InitModules() {
    Halcyra::Core* core = Halcyra::Core::Instance();
    // Without _modules the method ends here, so loadableModules is added only when both lists are
    // set, and after the first.
    if (!_modules || core == nullptr) return;
    for (const auto& module : *_modules) core->Add(module);
    if (!loadableModules) return;
    for (const auto& module : *loadableModules) core->Add(module);
}

void Starter::InitSystems() {}

}  // namespace Halcyra::Starters
