#pragma once
// What an opener hands a screen: the settings types and the two priority enumerations.
//  - IScreenSettings: marker of every settings type; ScreenSettings the empty record
//  - IWindowSettings / WindowSettings: hide rule, priority and popup flag of a window
//  - IPanelSettings / PanelSettings: a panel's priority (a value record: never null)
#include <cstdint>
#include <memory>

namespace Halcyra::UI {

enum class WindowPriority : int32_t {
    // Shown at once, over whatever popup is current.
    Foreground = 0,
    // Waits in the queue while another popup is current.
    Enqueue = 1,
};

enum class PanelPriority : int32_t { None = 0, Important = 1, Master = 2, Bars = 3 };

class IScreenSettings {
public:
    virtual ~IScreenSettings() = default;
};

// A settings type that declares `static constexpr bool IsValueRecord = true` behaves as a record:
// its default is the all-zero value, never null.
template <class T>
inline constexpr bool kIsRecordSettings = requires { requires T::IsValueRecord; };

struct ScreenSettings : public virtual IScreenSettings {
    static constexpr bool IsValueRecord = true;
};

class IWindowSettings : public virtual IScreenSettings {
public:
    virtual bool DontHideIfNotForeground() const = 0;
    virtual WindowPriority Priority() const = 0;
    virtual bool IsPopup() const = 0;
};

class WindowSettings : public IWindowSettings {
public:
    WindowSettings() = default;
    WindowSettings(bool dontHideIfNotForeground, WindowPriority priority, bool isPopup)
        : dontHideIfNotForeground_(dontHideIfNotForeground), priority_(priority), isPopup_(isPopup) {}

    bool DontHideIfNotForeground() const override { return dontHideIfNotForeground_; }
    WindowPriority Priority() const override { return priority_; }
    bool IsPopup() const override { return isPopup_; }

private:
    bool dontHideIfNotForeground_ = false;
    WindowPriority priority_ = WindowPriority::Foreground;
    bool isPopup_ = false;
};

class IPanelSettings : public virtual IScreenSettings {
public:
    virtual PanelPriority Priority() const = 0;
};

struct PanelSettings : public IPanelSettings {
    static constexpr bool IsValueRecord = true;
    PanelSettings() = default;
    explicit PanelSettings(PanelPriority priority) : priority_(priority) {}
    PanelPriority Priority() const override { return priority_; }

private:
    PanelPriority priority_ = PanelPriority::None;
};

}  // namespace Halcyra::UI
