/*
 * Drives the panel from the observable menu state, not from the menu event, whose handler is
 * empty. OnAwake has to fetch the state data before OnStart subscribes to it; from then on each
 * reported state goes to Show, which opens the panel with new settings or hides it.
 */
#include "garage/UIEquipmentStaffSwitchPanelSystem.h"

#include <cstdint>
#include <utility>

#include "framework/events/EventsExtensions.h"
#include "garage/EquipmentStuffSwitchPanel.h"
#include "garage/SystemData.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;
using Menu::MenuStates;

void UIEquipmentStaffSwitchPanelSystem::OnAwake() { _menuState = FetchFromCore<Menu::DataMenuState>(); }

void UIEquipmentStaffSwitchPanelSystem::OnStart() {
    if (_menuState == nullptr) return;
    // Dropping an earlier subscription first keeps a repeated OnStart from leaving two callbacks
    // behind.
    _stateSubscription.Dispose();
    _stateSubscription = _menuState->State.Subscribe([this](const MenuStates& state) { Show(state); });
}

void UIEquipmentStaffSwitchPanelSystem::Activate() { EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this); }

void UIEquipmentStaffSwitchPanelSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
}

void UIEquipmentStaffSwitchPanelSystem::Dispose() {
    // The callback captures a bare this, so the subscription must end before the system does.
    _stateSubscription.Dispose();
    SystemBase::Dispose();
}

void UIEquipmentStaffSwitchPanelSystem::handleCallback(Menu::SetMenuStateEvent) {}

void UIEquipmentStaffSwitchPanelSystem::Show(MenuStates state) {
    const auto bits = static_cast<std::int32_t>(state);
    const auto panelBits = static_cast<std::int32_t>(MenuStates::Employers) | static_cast<std::int32_t>(MenuStates::Equipment);
    // States are compared as bits: one that shares no bit with Employers or Equipment, 0 included,
    // hides the panel.
    if ((bits & panelBits) == 0) {
        Hide();
        return;
    }
    auto settings = std::make_shared<EquipmentStuffSwitchPanelSettings>(
        state == MenuStates::Employers ? EquipmentStaffState::Staff : EquipmentStaffState::Equipment);
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::EquipmentStaffSwitchPanel, std::move(settings));
}

void UIEquipmentStaffSwitchPanelSystem::Hide() {
    ::UI::Extensions::UIExtensions::HideScreen(this, ::UI::UIIDs::EquipmentStaffSwitchPanel);
}

}  // namespace Boltwick::Garage::Systems
