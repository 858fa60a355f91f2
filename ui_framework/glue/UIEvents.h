#pragma once
// The global events that open and close screens.
#include <cstdint>
#include <memory>

#include "ui_framework/screens/ScreenSettings.h"

namespace Boltwick::UI {

struct ShowWindowEvent {
    uint16_t Id = 0;
    // May be null.
    std::shared_ptr<Halcyra::UI::IScreenSettings> Settings;
    // Not read: a shown window always plays its enter transition.
    bool WithoutAnimation = false;
};

struct HideWindowEvent {
    uint16_t Id = 0;
    // Not read: a hidden window always plays its exit transition.
    bool WithoutAnimation = false;
};

struct HideAllWindowsEvent {
    // Not read: every screen is hidden with animation.
    bool IsWithoutAnimation = false;
};

}  // namespace Boltwick::UI
