/*
 * Builds the inventory screen and lets go of what an earlier set-up left in it. Setup hands the
 * settings to the base class first and then runs Clear; OnDestroy ends the subscriptions before
 * the base class is torn down.
 */
#include "garage/InventoryWindow.h"

#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"

namespace Boltwick::Inventory {

void InventoryWindow::Setup(std::shared_ptr<InventoryWindowSettings> newSettings) {
    Window<InventoryWindowSettings>::Setup(std::move(newSettings));
    Clear();
}

void InventoryWindow::Clear() {
    // Subscriptions go before the widgets, so that none of them can still act on a widget already
    // back in the pool.
    _disposables.Clear();
    // A widget destroyed in the meantime gives null here and is skipped.
    for (const auto& widget : _widgets)
        if (auto* live = widget.Get()) live->ReturnToPool();
    _widgets.clear();
}

void InventoryWindow::OnDestroy() {
    _disposables.Dispose();
    Window<InventoryWindowSettings>::OnDestroy();
}

void InventoryWindow::BuildTemplate(Engine::SceneObject& root) {
    using Engine::Vector2;
    auto* rect = Engine::EnsureRectTransform(&root);
    rect->SetSizeDelta(Vector2(1920, 1080));
    root.AddComponent<Engine::Image>()->SetColor(Engine::Color(0.15f, 0.15f, 0.15f, 1));
    auto* window = root.AddComponent<InventoryWindow>();

    auto* titleRect = Engine::CreateUIObject("Title", rect);
    titleRect->SetAnchoredPosition(Vector2(0, 480));
    titleRect->SetSizeDelta(Vector2(800, 80));
    window->titleLabel = titleRect->gameObject()->AddComponent<Engine::Text>();

    // Shares the title's height of 480. The centres lie 860 apart and the half widths take 400 +
    // 60, which leaves a gap of 400.
    auto* backRect = Engine::CreateUIObject("BackButton", rect);
    backRect->SetAnchoredPosition(Vector2(-860, 480));
    backRect->SetSizeDelta(Vector2(120, 80));
    backRect->gameObject()->AddComponent<Engine::Image>();
    window->backButton = backRect->gameObject()->AddComponent<Engine::Button>();
}

void InventoryWindow::RegisterTemplate(const std::string& name) {
    Engine::Templates::Register(name, BuildTemplate);
}

}  // namespace Boltwick::Inventory
