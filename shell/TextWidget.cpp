/*
 * Builds the row's template in code and registers the builder under a name, so the pool can make
 * rows without an editor asset.
 */
#include "shell/TextWidget.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"

namespace Boltwick::UI {

void TextWidget::BuildTemplate(Engine::SceneObject& root) {
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Engine::Vector2(1000, 40));
    auto* text = root.AddComponent<Engine::Text>();
    text->SetFontSize(24);
    text->SetAlignment(Engine::TextAnchor::MiddleLeft);
    text->SetRaycastTarget(false);
    auto* widget = root.AddComponent<TextWidget>();
    // Label() reads this reference and does not search the object for a text.
    widget->label = text;
}

void TextWidget::RegisterTemplate(const std::string& name) {
    Engine::Templates::Register(name, BuildTemplate);
}

}  // namespace Boltwick::UI
