#pragma once
// The notification list (window NotificationsPopup, 36, a popup): one pooled entry per notice,
// rebuilt on every Setup after the old entries and their subscriptions are released, and a close
// button that hides the popup and then runs the settings' close action.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Selectable.h"
#include "shell/NotificationWidget.h"
#include "shell/Notifications.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Window.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::Notifications {

class NotificationsPopupSettings : public Halcyra::UI::IWindowSettings {
public:
    // May hold empty slots, which show nothing.
    std::vector<std::shared_ptr<INotification>> Notifications;
    // Run after the close button has hidden the popup; may be empty.
    std::function<void()> OnCloseAction;

    bool DontHideIfNotForeground() const override { return false; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return true; }
};

class NotificationsPopup : public Halcyra::UI::Window<NotificationsPopupSettings> {
public:
    static constexpr const char* kTemplate = "NotificationsPopup";

    NotificationsPopup() = default;
    // A copy starts with no entries and no subscriptions of its own.
    NotificationsPopup(const NotificationsPopup& other)
        : Window<NotificationsPopupSettings>(other), closeButton(other.closeButton), content(other.content) {}

    // Editor-set; `content` is the entries' parent (the popup itself when empty).
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Transform> content;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::NotificationsPopup); }
    bool IsPopup() const override { return true; }
    void Setup(std::shared_ptr<NotificationsPopupSettings> newSettings) override;

    // The entries on show, in list order.
    const std::vector<Engine::Ref<NotificationWidget>>& Widgets() const { return _widgets; }

    // The template: an 800 x 720 panel with a "CloseButton" at its top right and a "Content" column.
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);

protected:
    void OnDestroy() override;

private:
    void Clear();

    Engine::CompositeDisposable _disposables;
    std::vector<Engine::Ref<NotificationWidget>> _widgets;
};

}  // namespace Boltwick::Notifications
