#pragma once
// The offer to rate the game for a free car (screen ReviewPopup, 43). The car showroom shows the
// copy inside its own window directly; UIReviewSystem opens it as a window. Each Setup fills the
// tip with what the free car is worth and replaces both buttons' actions; an unset action makes
// its button do nothing, and neither button closes the popup by itself.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Review {

class ReviewPopupSettings : public Halcyra::UI::IWindowSettings {
public:
    // Either may be empty.
    std::function<void()> OnCancelAction;
    std::function<void()> OnRateAction;

    bool DontHideIfNotForeground() const override { return false; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return false; }
};

class ReviewPopup : public Halcyra::UI::Window<ReviewPopupSettings> {
public:
    // What the tip names when the catalogue has no free car.
    static constexpr std::int32_t kFallbackPrice = 54000;

    ReviewPopup() = default;
    ReviewPopup(const ReviewPopup&) = default;

    // Editor-set; a missing one is skipped.
    Engine::Ref<Engine::Button> cancelButton;
    Engine::Ref<Engine::Button> rateButton;
    Engine::Ref<Engine::Text> tipLabel;

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::ReviewPopup); }
    void Setup(std::shared_ptr<ReviewPopupSettings> newSettings) override;

    // "rate_tip" with the price of catalogue car 5, or kFallbackPrice without one.
    static std::string TipText();
};

}  // namespace Boltwick::Review
