/*
 * Sends the show request with a newly made, default settings object on each call, so nothing
 * carries over between showings.
 */
#include "shell/UIReviewSystem.h"

#include <memory>

#include "shell/ReviewPopup.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/glue/UIIDs.h"

namespace Boltwick::Review {

void UIReviewSystem::Show() {
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::ReviewPopup,
                                               std::make_shared<ReviewPopupSettings>());
}

}  // namespace Boltwick::Review
