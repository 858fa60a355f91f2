/*
 * Moves the player between garage and showroom by chaining steps through callbacks: the loading
 * screen goes up first, then a scene is unloaded or loaded, and the events go out once that has
 * finished. Entering ends in OnShowroomLoaded, which finds the showroom's entity through its
 * wrapper; leaving ends by showing the garage kept in Core.
 */
#include "garage/CarShowroomEntry.h"

#include "engine/core/Scene.h"
#include "framework/core/Core.h"
#include "framework/entities/SceneEntity.h"
#include "framework/events/EventsExtensions.h"
#include "garage/EntityShare.h"
#include "garage/GarageWrappers.h"
#include "garage/model/CarShowroomEvents.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "shell/LoadingController.h"
#include "shell/LoadingScreenController.h"
#include "shell/MenuState.h"
#include "shell/ScenesId.h"

namespace Boltwick::Garage {

using Halcyra::Extensions::EventsExtensions;
using Loading::LoadingController;
using Loading::LoadingScreenController;

namespace {

constexpr float LoadingScreenSeconds = 60.0f;
constexpr float StartDelay = 0.5f;

void OnShowroomLoaded() {
    // The loaded event goes before the menu state, so its listeners take over the new showroom's
    // data before they are told that the showroom is the current state.
    EventsExtensions::SendGlobalEvent(nullptr, CarShowroomLoadedEvent{CarShowroomEntity()});
    EventsExtensions::SendGlobalEvent(nullptr, Menu::SetMenuStateEvent{Menu::MenuStates::CarShowroom});
    LoadingScreenController::HideScreen();
}

}  // namespace

std::shared_ptr<Halcyra::Entities::IEntity> CarShowroomEntity() {
    Engine::Scene* scene =
        Engine::SceneManager::GetSceneByBuildIndex(static_cast<int>(Loading::ScenesId::CarShowroom));
    if (scene == nullptr) return nullptr;
    for (Engine::SceneObject* root : scene->GetRootObjects()) {
        auto* wrapper = root->GetComponentInChildren<Wrappers::CarShowroomWrapper>(true);
        if (wrapper == nullptr) continue;
        // The first wrapper found decides the result: roots without one are skipped, but later
        // roots are not tried after it.
        return EntityShare::Of(wrapper->GetComponent<Framework::Entities::SceneEntity>());
    }
    return nullptr;
}

void LeaveCarShowroom() {
    LoadingScreenController::ShowScreen(LoadingScreenSeconds);
    LoadingController::UnloadScene(static_cast<int>(Loading::ScenesId::CarShowroom), [] {
        auto* garage = Halcyra::Core::Get<DataGarage>();
        // Without garage data the event is still sent, carrying a null garage.
        EventsExtensions::SendGlobalEvent(nullptr, ShowGarageEvent{garage != nullptr ? garage->Value : nullptr});
        EventsExtensions::SendGlobalEvent(nullptr, Menu::SetMenuStateEvent{Menu::MenuStates::Garage});
    });
}

void EnterCarShowroom() {
    LoadingScreenController::ShowScreen(LoadingScreenSeconds);
    // The load travels inside the event as its callback, so it starts only when the event's
    // receiver runs it.
    EventsExtensions::SendGlobalEvent(nullptr, GarageUnloadEvent{[] {
        LoadingController::Load(static_cast<int>(Loading::ScenesId::CarShowroom), Engine::LoadSceneMode::Additive,
                                StartDelay, OnShowroomLoaded, 0.0f);
    }});
}

}  // namespace Boltwick::Garage
