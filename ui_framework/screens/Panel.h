/*
 * Adds two facts to the screen base, whether the panel is showing and which priority it has.
 * Showing follows the Show and Hide calls, while the priority is taken from the settings at each
 * Setup.
 */
#pragma once
// Panels: screens shown in any number at once, each placed under the sub-layer of its priority.
#include <cstdint>
#include <memory>

#include "ui_framework/screens/AScreen.h"

namespace Halcyra::UI::Panel {

template <class TSettings = PanelSettings>
class Panel : public AScreen<uint16_t, TSettings>, public virtual IPanel {
    static_assert(std::is_base_of_v<IPanelSettings, TSettings>, "panel settings implement IPanelSettings");

public:
    using AScreen<uint16_t, TSettings>::Show;

    Panel() = default;
    Panel(const Panel&) = default;

    bool IsShowing() const override { return isShowing_; }
    PanelPriority Priority() const override { return priority_; }

    void Show(std::shared_ptr<TSettings> newSettings, bool animate) override {
        AScreen<uint16_t, TSettings>::Show(std::move(newSettings), animate);
        isShowing_ = true;
    }
    void Hide(bool animate) override {
        AScreen<uint16_t, TSettings>::Hide(animate);
        // Cleared as soon as Hide is called, even if an exit transition is still playing.
        isShowing_ = false;
    }
    void Setup(std::shared_ptr<TSettings> newSettings) override {
        AScreen<uint16_t, TSettings>::Setup(newSettings);
        // Replaces a value a subclass gave through SetPriority, and needs non-null settings.
        priority_ = newSettings->Priority();
    }

protected:
    void SetPriority(PanelPriority value) { priority_ = value; }

private:
    bool isShowing_ = false;
    PanelPriority priority_ = PanelPriority::None;
};

}  // namespace Halcyra::UI::Panel
