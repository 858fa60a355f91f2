/*
 * Shows the equipment groups held in the shared core data. Both event handlers end in Show, which
 * builds new settings and reads the groups at that moment, so the window is refreshed by opening
 * it again with current data.
 */
#include "garage/UIGarageEquipmentSystem.h"

#include <utility>

#include "framework/events/EventsExtensions.h"
#include "garage/EquipmentWindow.h"
#include "garage/SystemData.h"
#include "shell/LocalizationExtensions.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Garage::Systems {

using namespace Localization::Literals;
using Halcyra::Extensions::EventsExtensions;

void UIGarageEquipmentSystem::OnAwake() { _equipment = FetchFromCore<DataGarageEquipment>(); }

void UIGarageEquipmentSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::ListenGlobalEvent<AddEquipmentEvent>(this);
}

void UIGarageEquipmentSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<AddEquipmentEvent>(this);
}

void UIGarageEquipmentSystem::handleCallback(Menu::SetMenuStateEvent arguments) {
    if (arguments.Value == Menu::MenuStates::Equipment) Show();
}

// The menu state is not checked here, so added equipment opens the window whatever the menu is
// showing.
void UIGarageEquipmentSystem::handleCallback(AddEquipmentEvent) { Show(); }

void UIGarageEquipmentSystem::Show() {
    auto settings = std::make_shared<EquipmentWindowSettings>();
    settings->Title = Localization::LocalizationExtensions::Localize("equipment"_loc);
    // Without equipment data the window still opens, with its groups left at their default.
    if (_equipment != nullptr) settings->Groups = _equipment->Groups;
    // Captures nothing, so it does not depend on this system's lifetime; it asks for the Garage
    // state and does not call Hide.
    settings->BackAction = [] {
        EventsExtensions::SendGlobalEvent(nullptr, Menu::SetMenuStateEvent{Menu::MenuStates::Garage});
    };
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::EquipmentWindow, std::move(settings));
}

void UIGarageEquipmentSystem::Hide() { ::UI::Extensions::UIExtensions::HideScreen(this, ::UI::UIIDs::EquipmentWindow); }

}  // namespace Boltwick::Garage::Systems
