#pragma once
// The three connection popups: no connection (OfflinePopup, 41), server down (DownPopup, 42) and
// the account taken over by another session (AnotherSessionPopup, 23). They have nothing of their
// own: their texts are scene data, they are always shown without settings, and each answers
// IsPopup itself; otherwise they keep the window defaults. The settings types exist only as the
// windows' settings types and answer fixed values.
#include <cstdint>

#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Backend::UI::Popups {

// The fixed answers all three settings types give.
class ConnectionPopupSettings : public Halcyra::UI::IWindowSettings {
public:
    bool DontHideIfNotForeground() const override { return true; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return true; }
};

class OfflinePopupSettings : public ConnectionPopupSettings {};
class DownPopupSettings : public ConnectionPopupSettings {};
class NotificationPopupSettings : public ConnectionPopupSettings {};

template <class TSettings, ::UI::UIIDs TId>
class ConnectionPopup : public Halcyra::UI::Window<TSettings> {
public:
    ConnectionPopup() = default;
    ConnectionPopup(const ConnectionPopup&) = default;

    std::uint16_t Id() const override { return ::UI::ScreenId(TId); }
    bool IsPopup() const override { return true; }
};

class OfflinePopup : public ConnectionPopup<OfflinePopupSettings, ::UI::UIIDs::OfflinePopup> {};
class DownPopup : public ConnectionPopup<DownPopupSettings, ::UI::UIIDs::DownPopup> {};
class AnotherSessionPopup
    : public ConnectionPopup<NotificationPopupSettings, ::UI::UIIDs::AnotherSessionPopup> {};

}  // namespace Boltwick::Backend::UI::Popups
