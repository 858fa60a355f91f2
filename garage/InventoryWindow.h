#pragma once
// The inventory window (screen Inventory, 14). A set-up releases its pooled widgets and their
// subscriptions and fills nothing from the settings; nothing opens it yet.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/factories/ScenePoolable.h"
#include "garage/model/IItem.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Window.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::Inventory {

class InventoryWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    std::string Title;
    std::vector<std::shared_ptr<IItem>> Items;
    std::function<void()> BackAction;

    bool DontHideIfNotForeground() const override { return true; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return false; }
};

class InventoryWindow : public Halcyra::UI::Window<InventoryWindowSettings> {
public:
    static constexpr const char* kTemplate = "InventoryWindow";

    InventoryWindow() = default;
    // A copy starts with no widgets and no subscriptions of its own.
    InventoryWindow(const InventoryWindow& other)
        : Window<InventoryWindowSettings>(other),
          titleLabel(other.titleLabel),
          backButton(other.backButton) {}

    // Editor-set.
    Engine::Ref<Engine::Text> titleLabel;
    Engine::Ref<Engine::Button> backButton;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::Inventory); }
    void Setup(std::shared_ptr<InventoryWindowSettings> newSettings) override;

    // The template: a full-screen panel with a "Title" label and a "BackButton".
    static void BuildTemplate(Engine::SceneObject& root);
    static void RegisterTemplate(const std::string& name = kTemplate);

protected:
    void OnDestroy() override;

private:
    void Clear();

    Engine::CompositeDisposable _disposables;
    std::vector<Engine::Ref<Halcyra::Entities::ScenePoolable>> _widgets;
};

}  // namespace Boltwick::Inventory
