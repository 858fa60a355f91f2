#pragma once
// Windows and popups: screens the windows layer shows one at a time, with a history and a queue.
// Their hide rule and priority come from the settings their last Setup applied; whether one is a
// popup is read from the current settings (subclasses may answer fixed values).
#include <cstdint>
#include <memory>

#include "ui_framework/screens/AScreen.h"

namespace Halcyra::UI {

template <class TSettings = WindowSettings>
class Window : public AScreen<uint16_t, TSettings>, public virtual IWindow {
    static_assert(std::is_base_of_v<IWindowSettings, TSettings>, "window settings implement IWindowSettings");

public:
    using AScreen<uint16_t, TSettings>::Show;

    Window() = default;
    Window(const Window&) = default;

    bool DontHideIfNotForeground() const override { return dontHideIfNotForeground_; }
    WindowPriority Priority() const override { return priority_; }
    // False while there are no settings.
    bool IsPopup() const override { return this->settings != nullptr && this->settings->IsPopup(); }

    // Asks the layer that registered the window to hide it.
    virtual void Close() {
        if (this->OnCloseRequest().Count() > 0) this->OnCloseRequest().Raise(this);
    }

    void Setup(std::shared_ptr<TSettings> newSettings) override {
        AScreen<uint16_t, TSettings>::Setup(newSettings);
        dontHideIfNotForeground_ = newSettings->DontHideIfNotForeground();
        priority_ = newSettings->Priority();
    }

protected:
    void SetDontHideIfNotForeground(bool value) { dontHideIfNotForeground_ = value; }
    void SetPriority(WindowPriority value) { priority_ = value; }

private:
    bool dontHideIfNotForeground_ = false;
    WindowPriority priority_ = WindowPriority::Foreground;
};

}  // namespace Halcyra::UI
