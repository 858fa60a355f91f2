/*
 * Fills the rating popup each time it is set up: the tip text is built from a localized format and
 * a car price, and the two buttons receive the actions carried by the settings.
 */
#include "shell/ReviewPopup.h"

#include <utility>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "framework/extensions/ButtonExtensions.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/GarageIds.h"
#include "shell/LocalizationExtensions.h"

namespace Boltwick::Review {

using namespace Localization::Literals;
using Localization::LocalizationExtensions;

void ReviewPopup::Setup(std::shared_ptr<ReviewPopupSettings> newSettings) {
    Window<ReviewPopupSettings>::Setup(newSettings);
    if (Engine::Text* label = tipLabel.Get()) label->SetText(TipText());
    ::Extensions::ButtonExtensions::SetOnClick(cancelButton.Get(), newSettings->OnCancelAction);
    ::Extensions::ButtonExtensions::SetOnClick(rateButton.Get(), newSettings->OnRateAction);
}

// The price comes from the catalogue at each call, so the tip follows the current price; without
// the car it reads 54000.
std::string ReviewPopup::TipText() {
    const auto car = Garage::Extensions::CarsExtensions::GetCarWithId(Garage::CarId::Busik);
    const std::string price = std::to_string(car != nullptr ? car->Price() : kFallbackPrice);
    std::string format = LocalizationExtensions::Localize("rate_tip"_loc);
    try {
        return Engine::Format(format, price);
    } catch (const Engine::FormatError& error) {
        // A broken line of the table: show it as it stands rather than no tip.
        Engine::Log::Warning(std::string("[ReviewPopup] the tip text is no valid format: ") + error.what());
        // The format is returned unfilled, so the player sees its placeholder instead of a price.
        return format;
    }
}

}  // namespace Boltwick::Review
