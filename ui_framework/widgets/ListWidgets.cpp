/*
 * Each Bind overwrites the label, click action, lock and colour of the parts that are set, so a
 * pooled entry keeps nothing from its previous use.
 */
#include "ui_framework/widgets/ListWidgets.h"

#include <utility>

#include "framework/extensions/ButtonExtensions.h"

namespace Boltwick::UI::Widgets {

void ListElementWidget::Bind(ListElementWidgetSettings model) {
    // The parameter is moved from here, so later lines must read model_.
    model_ = std::move(model);
    if (auto* t = titleLabel.Get()) t->SetText(model_.Title);
    ::Extensions::ButtonExtensions::SetOnClick(button.Get(), model_.OnClickAction);
    if (auto* b = button.Get()) b->SetInteractable(!model_.IsNotInteractable);
    if (auto* bg = background.Get())
        bg->SetColor(model_.IsChoosed ? Engine::Color(1, 1, 1, 1) : Engine::Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace Boltwick::UI::Widgets
