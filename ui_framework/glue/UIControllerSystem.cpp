/*
 * Connects global window events to the screen manager. OnAwake builds the manager from the set-up
 * and stores it in DataUIManager; the handlers then look it up there for each event.
 */
#include "ui_framework/glue/UIControllerSystem.h"

#include "engine/base/Log.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UIManager.h"

namespace Boltwick::UI {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

namespace {
// Looked up on each call, not cached, so the handlers follow whatever DataUIManager holds now;
// null makes them drop the event.
Halcyra::UI::IUIManager<uint16_t>* Manager() {
    auto* data = Core::Get<DataUIManager>();
    return data ? data->Value.Get() : nullptr;
}
}  // namespace

void UIControllerSystem::OnAwake() {
    auto* setup = Core::Get<DataUISetup>();
    auto* data = Core::Get<DataUIManager>();
    if (setup == nullptr || data == nullptr || setup->Value == nullptr) {
        Engine::Log::Error("[UIControllerSystem] DataUISetup and DataUIManager must be registered before it");
    } else if (Halcyra::UI::UIManager* manager = setup->Value->Setup(false)) {
        data->Value = manager;
        // The search starts at the manager's own object and goes down, so the popups layer must
        // sit on it or below it.
        data->PopupsLayer = manager->gameObject()->GetComponentInChildren<Halcyra::UI::PopupsLayer>();
    }
    // Listening starts even when no manager was built; the events then arrive and do nothing.
    EventsExtensions::ListenGlobalEvent<ShowWindowEvent>(this);
    EventsExtensions::ListenGlobalEvent<HideWindowEvent>(this);
    EventsExtensions::ListenGlobalEvent<HideAllWindowsEvent>(this);
}

void UIControllerSystem::handleCallback(ShowWindowEvent arguments) {
    if (auto* manager = Manager()) manager->Show(arguments.Id, arguments.Settings);
}

void UIControllerSystem::handleCallback(HideWindowEvent arguments) {
    if (auto* manager = Manager()) manager->Hide(arguments.Id);
}

// The event's flag is negative and the manager's is positive, so it is inverted: a default event
// passes animate = true.
void UIControllerSystem::handleCallback(HideAllWindowsEvent arguments) {
    if (auto* manager = Manager()) manager->HideAll(!arguments.IsWithoutAnimation);
}

}  // namespace Boltwick::UI
