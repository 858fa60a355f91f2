/*
 * Replaces the garage scene behind a loading screen. A ShowGarageEvent unloads the old scene,
 * stores the new garage in DataGarage and loads its scene additively; the load's callback finds
 * the root entity, and after a short delay GarageSpawnedEvent tells the other systems about the
 * new garage. The callbacks hold the system weakly, so they leave it alone once it has ended.
 */
#include "garage/GarageShowSystem.h"

#include <utility>

#include "engine/core/Scene.h"
#include "framework/entities/SceneEntity.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "garage/GarageWrappers.h"
#include "shell/LoadingController.h"
#include "shell/LoadingScreenController.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;
using Halcyra::Extensions::FrameworkExtensions;
using Loading::LoadingController;
using Loading::LoadingScreenController;

namespace {

// The entity of the object carrying the garage root's wrapper in the scene, or none.
std::shared_ptr<Halcyra::Entities::IEntity> GarageRootEntity(int sceneIndex) {
    Engine::Scene* scene = Engine::SceneManager::GetSceneByBuildIndex(sceneIndex);
    if (scene == nullptr) return nullptr;
    for (Engine::SceneObject* root : scene->GetRootObjects()) {
        auto* wrapper = root->GetComponentInChildren<Wrappers::GarageWrapper>(true);
        if (wrapper == nullptr) continue;
        // The first wrapper found settles the answer: if its object has no SceneEntity, the other
        // roots are not searched.
        auto* entity = wrapper->GetComponent<Framework::Entities::SceneEntity>();
        if (entity == nullptr) return nullptr;
        auto owner = entity->weak_from_this().lock();
        // The aliasing constructor shares the owner's reference count while pointing at the
        // IEntity part, so the result keeps the whole component alive.
        return owner != nullptr ? std::shared_ptr<Halcyra::Entities::IEntity>(owner, entity) : nullptr;
    }
    return nullptr;
}

}  // namespace

void GarageShowSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    LoadingScreenController::ShowScreen(kLoadingScreenSeconds);
}

void GarageShowSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<ShowGarageEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageUnloadEvent>(this);
}

void GarageShowSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<ShowGarageEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageUnloadEvent>(this);
}

void GarageShowSystem::handleCallback(ShowGarageEvent arguments) {
    LoadingScreenController::ShowScreen(kLoadingScreenSeconds);
    if (_dataGarage == nullptr || _dataGarage->Value == nullptr) return;
    // Has to come before the assignment below, since the scene to unload is known only through the
    // old garage.
    if (isGarageSceneLoaded) LoadingController::UnloadScene(_dataGarage->Value->SceneId(), nullptr);
    _dataGarage->Value = std::move(arguments.Value);
    if (_dataGarage->Value == nullptr) return;
    const int sceneIndex = _dataGarage->Value->SceneId();
    // A count, not a flag, because loads can overlap: two shows in a row give 2, and the first
    // load to finish leaves 1.
    ++_loadsRunning;
    LoadingController::Load(
        sceneIndex, Engine::LoadSceneMode::Additive, 0.0f,
        [weak = WeakSelf<GarageShowSystem>(), sceneIndex] {
            if (auto self = Live(weak)) self->OnGarageLoaded(sceneIndex);
        },
        0.0f);
}

void GarageShowSystem::OnGarageLoaded(int sceneIndex) {
    --_loadsRunning;
    isGarageSceneLoaded = true;
    // Set before the delayed event below, which reads both Value and Entity when the delay ends,
    // not now.
    _dataGarage->Entity = GarageRootEntity(sceneIndex);
    FrameworkExtensions::DoActionWithDelay(
        this,
        [weak = WeakSelf<GarageShowSystem>()] {
            auto self = Live(weak);
            if (self == nullptr) return;
            EventsExtensions::SendGlobalEvent(
                self.get(), GarageSpawnedEvent{self->_dataGarage->Value, self->_dataGarage->Entity});
            LoadingScreenController::HideScreen();
            FrameworkExtensions::DoActionWithDelay(
                self.get(), [] { LoadingScreenController::HideScreen(); }, 5.0f, false);
        },
        0.2f, true);
}

void GarageShowSystem::handleCallback(GarageUnloadEvent arguments) {
    if (_dataGarage == nullptr || _dataGarage->Value == nullptr) return;
    LoadingController::UnloadScene(
        _dataGarage->Value->SceneId(),
        [weak = WeakSelf<GarageShowSystem>(), done = std::move(arguments.OnDoneCallback)] {
            // Cleared when the unload has ended, not when it is asked for; the caller's callback
            // runs even if this system has gone by then.
            if (auto self = Live(weak)) self->isGarageSceneLoaded = false;
            if (done) done();
        });
}

}  // namespace Boltwick::Garage::Systems
