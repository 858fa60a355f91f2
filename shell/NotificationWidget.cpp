/*
 * Builds the template of a list entry: a card with an icon on the left, two lines of text in the
 * middle and an empty row on the right. The created parts are stored in the widget's fields, so
 * code that fills an entry need not search for them by name.
 */
#include "shell/NotificationWidget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace Boltwick::Notifications {

void NotificationWidget::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(740, 130));
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.15f, 0.15f, 0.15f, 1));
    auto* widget = root.AddComponent<NotificationWidget>();

    auto* iconRect = Engine::CreateUIObject("Icon", rect);
    iconRect->SetAnchoredPosition(Vector2(-310, 0));
    iconRect->SetSizeDelta(Vector2(90, 90));
    widget->icon = iconRect->gameObject()->AddComponent<Engine::Image>();
    widget->icon->SetRaycastTarget(false);

    // With offsets taken from centre to centre, the three columns just fit the 740 wide card: the
    // icon spans -355 to -265, the texts -260 to 80 and the content row 85 to 365. Widening one
    // means moving or narrowing its neighbour.
    auto text = [rect](const char* name, float y, Engine::Ref<Engine::Text>& label) {
        auto* labelRect = Engine::CreateUIObject(name, rect);
        labelRect->SetAnchoredPosition(Vector2(-90, y));
        labelRect->SetSizeDelta(Vector2(340, 50));
        label = labelRect->gameObject()->AddComponent<Engine::Text>();
        label->SetRaycastTarget(false);
    };
    text("Title", 30, widget->titleLabel);
    text("Description", -30, widget->descriptionLabel);

    auto* contentRect = Engine::CreateUIObject("Content", rect);
    contentRect->SetAnchoredPosition(Vector2(225, 0));
    contentRect->SetSizeDelta(Vector2(280, 120));
    auto* row = contentRect->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    row->SetSpacing(10);
    // With control and expansion both off, sub-widgets keep their own size and the row only places
    // them. Its 280 units hold, for example, two widgets of 135 with the spacing of 10 between
    // them.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    widget->content = contentRect;
}

void NotificationWidget::RegisterTemplate(const std::string& name) {
    Engine::Templates::Register(name, BuildTemplate);
}

}  // namespace Boltwick::Notifications
