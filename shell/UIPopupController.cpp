/*
 * Turns each connection event into window requests and keeps no record of what is open, so a
 * repeated event simply makes the same requests again.
 */
#include "shell/UIPopupController.h"

#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Backend::Systems {

using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

void UIPopupController::handleCallback(OfflineEvent) {
    UIExtensions::ShowScreen(this, UIIDs::OfflinePopup);
}

void UIPopupController::handleCallback(OnlineEvent) {
    // Either popup may be up by now, so both are hidden.
    UIExtensions::HideScreen(this, UIIDs::OfflinePopup);
    UIExtensions::HideScreen(this, UIIDs::DownPopup);
}

void UIPopupController::handleCallback(AnotherSessionStartedEvent) {
    UIExtensions::ShowScreen(this, UIIDs::AnotherSessionPopup);
}

void UIPopupController::handleCallback(DownEvent) {
    UIExtensions::HideScreen(this, UIIDs::OfflinePopup);
    UIExtensions::ShowScreen(this, UIIDs::DownPopup);
}

}  // namespace Boltwick::Backend::Systems
