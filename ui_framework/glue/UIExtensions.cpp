/*
 * Wraps screen requests in global events, so callers need neither the manager nor its header;
 * UIControllerSystem receives them and passes them on.
 */
#include "ui_framework/glue/UIExtensions.h"

#include <utility>

#include "framework/events/EventsExtensions.h"
#include "ui_framework/glue/UIEvents.h"

namespace UI::Extensions {

using Halcyra::Extensions::EventsExtensions;

void UIExtensions::ShowScreen(const void* sender, UIIDs id, std::shared_ptr<Halcyra::UI::IScreenSettings> settings) {
    // The final false fills WithoutAnimation.
    EventsExtensions::SendGlobalEvent(sender, Boltwick::UI::ShowWindowEvent{ScreenId(id), std::move(settings), false});
}

void UIExtensions::HideScreen(const void* sender, UIIDs id, bool dontAnimate) {
    EventsExtensions::SendGlobalEvent(sender, Boltwick::UI::HideWindowEvent{ScreenId(id), dontAnimate});
}

}  // namespace UI::Extensions
