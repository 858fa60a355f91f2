/*
 * Applies menu requests as a pair of writes on the shared DataMenuState, which is looked up once
 * on waking and held by a shared pointer; without that data, requests are ignored.
 */
#include "shell/MenuStateSystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Menu::Systems {

using Halcyra::Extensions::EventsExtensions;

void MenuStateSystem::OnAwake() {
    DataMenuState* data = Halcyra::Core::Get<DataMenuState>();
    _dataMenuState = data != nullptr ? data->weak_from_this().lock() : nullptr;
}

void MenuStateSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<SetMenuStateEvent>(this);
}

void MenuStateSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<SetMenuStateEvent>(this);
}

void MenuStateSystem::handleCallback(SetMenuStateEvent arguments) {
    if (_dataMenuState == nullptr || _dataMenuState->State.Value() == arguments.Value) return;
    // The old value is saved before SetValue because observers run during that call and may read
    // PreviousState: a request for Shop made in Garage shows them Garage here.
    _dataMenuState->PreviousState = _dataMenuState->State.Value();
    _dataMenuState->State.SetValue(arguments.Value);
}

}  // namespace Boltwick::Menu::Systems
