/*
 * Shows a snapshot of notices as a column of pooled entries. Setup first releases what the
 * previous call left, then spawns an entry per notice, fills its texts and icon and lets
 * NotificationsUIExtensions add the sub-widgets. Subscriptions made on the way collect in one bag
 * owned by the popup, so they end together with the entries. Later changes to the list do not
 * reach the popup until Setup runs again.
 */
#include "shell/NotificationsPopup.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"
#include "shell/NotificationsUIExtensions.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Notifications {

using Halcyra::Enums::ObjectsId;
using Halcyra::Extensions::FactorySpawnExtenstion;

void NotificationsPopup::Setup(std::shared_ptr<NotificationsPopupSettings> newSettings) {
    Window<NotificationsPopupSettings>::Setup(newSettings);
    Clear();
    // The click handler holds a checked reference, so a click after the popup is gone skips the
    // hiding but still runs the close action.
    Engine::Ref<Engine::Component> self(this);
    ::Extensions::ButtonExtensions::SetOnClick(closeButton.Get(), [self, onClose = newSettings->OnCloseAction] {
        if (self) ::UI::Extensions::UIExtensions::HideScreen(self.Get(), ::UI::UIIDs::NotificationsPopup);
        if (onClose) onClose();
    });
    Engine::Transform* parent = content.Get() ? content.Get() : transform();
    for (const auto& notification : newSettings->Notifications) {
        if (notification == nullptr) continue;
        auto* widget = FactorySpawnExtenstion::Spawn<NotificationWidget>(this, ObjectsId::NotificationWidget, parent);
        if (widget == nullptr) continue;
        if (auto* t = widget->titleLabel.Get()) t->SetText(notification->Title());
        if (auto* t = widget->descriptionLabel.Get()) t->SetText(notification->Message());
        if (auto* i = widget->icon.Get()) i->SetSprite(NotificationsUIExtensions::GetNotificationIcon(notification.get()));
        NotificationsUIExtensions::InitNotificationWidgets(*widget, notification, _disposables);
        _widgets.emplace_back(widget);
    }
}

// Subscriptions end before the entries go back to the pool; otherwise a progress update could
// still write into a bar that already serves another notice.
void NotificationsPopup::Clear() {
    _disposables.Clear();
    for (const auto& widget : _widgets)
        if (auto* live = widget.Get()) {
            // Its sub-widgets go back too, so no pooled entry keeps them from the others.
            ::Extensions::PoolablesExtensions::ClearPoolables(live->Poolables);
            live->ReturnToPool();
        }
    _widgets.clear();
}

// Setup goes on using the bag after Clear, while here it is disposed for good.
void NotificationsPopup::OnDestroy() {
    _disposables.Dispose();
    Window<NotificationsPopupSettings>::OnDestroy();
}

void NotificationsPopup::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(800, 720));
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.2f, 0.2f, 0.2f, 1));
    auto* popup = root.AddComponent<NotificationsPopup>();

    auto* closeRect = Engine::CreateUIObject("CloseButton", rect);
    closeRect->SetAnchoredPosition(Vector2(350, 320));
    closeRect->SetSizeDelta(Vector2(70, 70));
    closeRect->gameObject()->AddComponent<Engine::Image>();
    popup->closeButton = closeRect->gameObject()->AddComponent<Engine::Button>();

    auto* contentRect = Engine::CreateUIObject("Content", rect);
    // Measured from the panel's centre, the column spans -350 to 270 in height and the close
    // button 285 to 355, which leaves a gap of 15 between them.
    contentRect->SetAnchoredPosition(Vector2(0, -40));
    contentRect->SetSizeDelta(Vector2(760, 620));
    auto* column = contentRect->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    // With size control and expansion off, the column only places the entries and each keeps its
    // own width and height.
    column->SetSpacing(10);
    column->SetChildControlWidth(false);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandWidth(false);
    column->SetChildForceExpandHeight(false);
    popup->content = contentRect;
}

void NotificationsPopup::RegisterTemplate(const std::string& name) {
    Engine::Templates::Register(name, BuildTemplate);
}

}  // namespace Boltwick::Notifications
