/*
 * Holds the garage in walk or menu mode by switching two scene objects and asking for the matching
 * menu state. SetWalk and SetMenu do the work, reached at wake-up or through
 * ChangeGarageModeEvent. The mode and the once-only flag live in the shared DataGarageMode, where
 * other systems can read them.
 */
#include "garage/ChangeGarageModeSystem.h"

#include "engine/core/SceneObject.h"
#include "framework/events/EventsExtensions.h"
#include "garage/SystemData.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;

namespace {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void ChangeGarageModeSystem::OnAwake() {
    _data = FetchFromCore<DataGarageMode>();
    SetWalk();
}

void ChangeGarageModeSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<ChangeGarageModeEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
}

void ChangeGarageModeSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<ChangeGarageModeEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
}

void ChangeGarageModeSystem::SetWalk() {
    if (_data != nullptr) {
        _data->GarageMode = GarageMode::Walk;
        SetActive(_data->WalkModeObject, true);
        SetActive(_data->MenuCamera, false);
    }
    // Sent even without mode data, so the menu state still follows the request.
    EventsExtensions::SendGlobalEvent(this, Menu::SetMenuStateEvent{Menu::MenuStates::None});
}

void ChangeGarageModeSystem::SetMenu() {
    if (_data != nullptr) {
        _data->GarageMode = GarageMode::Menu;
        SetActive(_data->WalkModeObject, false);
        SetActive(_data->MenuCamera, true);
    }
    EventsExtensions::SendGlobalEvent(this, Menu::SetMenuStateEvent{Menu::MenuStates::Garage});
}

void ChangeGarageModeSystem::handleCallback(ChangeGarageModeEvent event) {
    // A mode other than these two is ignored.
    if (event.GarageMode == GarageMode::Walk)
        SetWalk();
    else if (event.GarageMode == GarageMode::Menu)
        SetMenu();
}

void ChangeGarageModeSystem::handleCallback(GarageSpawnedEvent) {
    if (_data == nullptr || _data->IsInited) return;
    // Set before the event goes out, so a garage spawned while it is being handled does not start
    // a second switch.
    _data->IsInited = true;
    // Goes through the event rather than calling SetWalk, so other listeners hear of the switch as
    // well.
    EventsExtensions::SendGlobalEvent(this, ChangeGarageModeEvent{GarageMode::Walk});
}

}  // namespace Boltwick::Garage::Systems
