/*
 * Replaces a button's run-time click listeners with one wrapper that owns the moved action and
 * tests it at each click.
 */
#include "framework/extensions/ButtonExtensions.h"

#include "engine/ui/Selectable.h"

namespace Extensions {

void ButtonExtensions::SetOnClick(Engine::Button* button, std::function<void()> action) {
    if (!Engine::IsAlive(button)) return;
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([action = std::move(action)] {
        if (action) action();
    });
}

}  // namespace Extensions
