#pragma once
// The screen contracts the layers work with.
//  - IScreen<>: initialize, enabled state
//  - IScreen<TId>: the four notifications, id, show and hide without knowing the settings type
//  - IScreen<TId, TSettings>: the typed settings and the typed show
//  - IWindow / IPanel: what the windows and panels layers read of their screens
//  - IView<T>: the widget contract (a model and Bind)
#include <cstdint>
#include <memory>

#include "ui_framework/screens/Notification.h"
#include "ui_framework/screens/ScreenSettings.h"

namespace Halcyra::UI {

template <class TId = void, class TSettings = void>
class IScreen;

template <>
class IScreen<void, void> {
public:
    virtual ~IScreen() = default;
    // Called once by the screen manager when it registers the screen.
    virtual void Initialize() = 0;
    // Whether the screen's own object is active.
    virtual bool IsEnabled() const = 0;
};

template <class TId>
class IScreen<TId, void> : public virtual IScreen<> {
public:
    using ScreenNotification = Notification<IScreen<TId>*>;

    // Raised when the screen has finished appearing / disappearing.
    virtual ScreenNotification& OnShowFinished() = 0;
    virtual ScreenNotification& OnHideFinished() = 0;
    // Raised when the screen asks its layer to close it.
    virtual ScreenNotification& OnCloseRequest() = 0;
    // Raised when the screen's object is destroyed.
    virtual ScreenNotification& OnDestroyed() = 0;
    virtual TId Id() const = 0;

    // Shows with these settings when they are of the screen's settings type, otherwise with the
    // screen's default settings (null for a class type, the zero record for a record type).
    template <class T>
    void Show(const std::shared_ptr<T>& settings, bool animate) {
        ShowWithAnySettings(std::shared_ptr<IScreenSettings>(settings), animate);
    }
    // The default settings, animated.
    virtual void Show() = 0;
    virtual void Hide(bool animate) = 0;

    // The untyped form behind Show<T>.
    virtual void ShowWithAnySettings(std::shared_ptr<IScreenSettings> settings, bool animate) = 0;
};

template <class TId, class TSettings>
class IScreen : public virtual IScreen<TId> {
public:
    using IScreen<TId>::Show;
    virtual std::shared_ptr<TSettings> Settings() const = 0;
    virtual void Show(std::shared_ptr<TSettings> settings, bool animate) = 0;
};

class IWindow : public virtual IScreen<uint16_t> {
public:
    // The current window stays visible when another window opens over it.
    virtual bool DontHideIfNotForeground() const = 0;
    virtual WindowPriority Priority() const = 0;
    virtual bool IsPopup() const = 0;
};

class IPanel : public virtual IScreen<uint16_t> {
public:
    virtual bool IsShowing() const = 0;
    virtual PanelPriority Priority() const = 0;
};

template <class T>
class IView {
public:
    virtual ~IView() = default;
    // The model last bound.
    virtual const T& Model() const = 0;
    virtual void Bind(T model) = 0;
};

}  // namespace Halcyra::UI
