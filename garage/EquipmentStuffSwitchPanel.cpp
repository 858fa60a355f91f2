/*
 * Turns two switchers into menu state changes. Initialize attaches a handler to each switcher, and
 * Setup turns on the tab for the given state and schedules a layout pass. A tab that comes on
 * sends a global event with its menu state. The handlers capture the panel itself, so their
 * handles are kept and removed on destruction.
 */
#include "garage/EquipmentStuffSwitchPanel.h"

#include <exception>
#include <utility>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventsExtensions.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage {

namespace {

// The tabs' layout once they have had a frame to size themselves; a failure changes nothing.
Engine::Task<void> RebuildLater(Engine::Ref<Engine::Transform> layout, float seconds) {
    // The layout is looked up only after the wait. If it was destroyed meanwhile the Ref gives
    // null, the cast gives null too, and nothing is rebuilt.
    co_await Engine::Delay(seconds, Engine::TimeClock::Scaled);
    try {
        auto* rect = dynamic_cast<Engine::RectTransform*>(layout.Get());
        if (rect != nullptr) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Engine::Ref<Engine::RectTransform>(rect));
    } catch (const std::exception&) {
    }
}

void SendState(const void* sender, Menu::MenuStates state) {
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(sender, Menu::SetMenuStateEvent{state});
}

}  // namespace

void EquipmentStuffSwitchPanel::Initialize() {
    Panel<EquipmentStuffSwitchPanelSettings>::Initialize();
    // Drops the handlers of an earlier Initialize, as a second set would send each state twice.
    StopListening();
    if (auto* s = staffButton.Get())
        _staffHandle = s->OnActivate.Add([this](bool on) {
            // Switching off is ignored, so moving from one tab to the other sends only the state
            // of the tab that came on.
            if (on) SendState(this, Menu::MenuStates::Employers);
        });
    if (auto* s = equipmentButton.Get())
        _equipmentHandle = s->OnActivate.Add([this](bool on) {
            if (on) SendState(this, Menu::MenuStates::Equipment);
        });
}

void EquipmentStuffSwitchPanel::Setup(std::shared_ptr<EquipmentStuffSwitchPanelSettings> newSettings) {
    // Read before the settings are moved into the base call, which leaves newSettings null.
    const EquipmentStaffState state = newSettings->State;
    Panel<EquipmentStuffSwitchPanelSettings>::Setup(std::move(newSettings));
    SetState(state);
    RebuildLater(layoutGroup, kLayoutDelay).Forget();
}

void EquipmentStuffSwitchPanel::SetState(EquipmentStaffState state) {
    if (auto* s = staffButton.Get()) s->SetOn(state == EquipmentStaffState::Staff);
    if (auto* s = equipmentButton.Get()) s->SetOn(state == EquipmentStaffState::Equipment);
}

void EquipmentStuffSwitchPanel::OnDestroy() {
    Panel<EquipmentStuffSwitchPanelSettings>::OnDestroy();
    StopListening();
}

// A handle of 0 means that nothing is attached. Both are reset at the end, so a repeated call
// removes nothing twice.
void EquipmentStuffSwitchPanel::StopListening() {
    if (_staffHandle != 0)
        if (auto* s = staffButton.Get()) s->OnActivate.Remove(_staffHandle);
    if (_equipmentHandle != 0)
        if (auto* s = equipmentButton.Get()) s->OnActivate.Remove(_equipmentHandle);
    _staffHandle = _equipmentHandle = 0;
}

}  // namespace Boltwick::Garage
