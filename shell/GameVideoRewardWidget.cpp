/*
 * Builds the widget's object tree in code and registers that builder under a template name. The
 * root carries the widget, and the three text children are stored in its label references.
 */
#include "shell/GameVideoRewardWidget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"

namespace Boltwick::Notifications {

void GameVideoRewardWidget::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(180, 110));
    auto* widget = root.AddComponent<GameVideoRewardWidget>();
    // The label is taken by reference so that the new text lands in the widget's own field. Rows
    // are 36 apart and 32 high, which leaves a gap of 4.
    auto text = [rect](const char* name, float y, Engine::Ref<Engine::Text>& label) {
        auto* labelRect = Engine::CreateUIObject(name, rect);
        labelRect->SetAnchoredPosition(Vector2(0, y));
        labelRect->SetSizeDelta(Vector2(170, 32));
        label = labelRect->gameObject()->AddComponent<Engine::Text>();
        // Keeps the text from catching pointer input.
        label->SetRaycastTarget(false);
    };
    text("Title", 36, widget->titleLabel);
    text("Money", 0, widget->moneyRewardLabel);
    text("Subscribers", -36, widget->subscribersRewardLabel);
}

void GameVideoRewardWidget::RegisterTemplate(const std::string& name) {
    Engine::Templates::Register(name, BuildTemplate);
}

}  // namespace Boltwick::Notifications
