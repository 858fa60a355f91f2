/*
 * Opens the garage choice from the shared garage data, on a menu state or on a purchase. Both
 * handlers end in Show, which fills new settings from the data as it stands at that moment. Events
 * are received only between Activate and Deactivate, so the two lists of event types have to
 * match.
 */
#include "garage/UIGaragesSystem.h"

#include <utility>

#include "framework/events/EventsExtensions.h"
#include "garage/ChooseGarageWindow.h"
#include "garage/SystemData.h"
#include "shell/LocalizationExtensions.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Garage::Systems {

using namespace Localization::Literals;
using Halcyra::Extensions::EventsExtensions;

void UIGaragesSystem::OnAwake() { _garages = FetchFromCore<DataGarages>(); }

void UIGaragesSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void UIGaragesSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::ProductBuyedEvent>(this);
}

void UIGaragesSystem::handleCallback(Menu::SetMenuStateEvent arguments) {
    if (arguments.Value == Menu::MenuStates::Garages) Show();
}

void UIGaragesSystem::handleCallback(Career::ProductBuyedEvent arguments) {
    // The event reports purchases of any kind. The cast gives null for a product that is not a
    // garage, and for a null product, so those leave the window alone.
    if (std::dynamic_pointer_cast<IGarage>(arguments.Value) != nullptr) Show();
}

void UIGaragesSystem::Show() {
    auto settings = std::make_shared<ChooseGarageWindowSettings>();
    settings->Title = Localization::LocalizationExtensions::Localize("choose_garage"_loc);
    // Both the data and its Values pointer may be null; in either case the window opens with its
    // garage list left at the default.
    if (_garages != nullptr && _garages->Values) settings->Garages = *_garages->Values;
    // Needs nothing from this system: it asks the menu for the Garage state through a global event
    // with no sender.
    settings->BackAction = [] {
        EventsExtensions::SendGlobalEvent(nullptr, Menu::SetMenuStateEvent{Menu::MenuStates::Garage});
    };
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::ChooseGarageWindow, std::move(settings));
}

void UIGaragesSystem::Hide() { ::UI::Extensions::UIExtensions::HideScreen(this, ::UI::UIIDs::ChooseGarageWindow); }

}  // namespace Boltwick::Garage::Systems
