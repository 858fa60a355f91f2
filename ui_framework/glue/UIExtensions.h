#pragma once
// The only way other subsystems open and close screens: global window events, handled before
// these calls return. `sender` is the calling object and is not used.
#include <memory>

#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"

namespace UI::Extensions {

class UIExtensions {
public:
    static void ShowScreen(const void* sender, UIIDs id,
                           std::shared_ptr<Halcyra::UI::IScreenSettings> settings = nullptr);
    // Always hidden with the exit transition; dontAnimate only travels in the event.
    static void HideScreen(const void* sender, UIIDs id, bool dontAnimate = false);
};

}  // namespace UI::Extensions
