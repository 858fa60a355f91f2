#pragma once
// The garage choice window (screen 12): one card per garage of the catalogue, those before the
// current garage drawn as sold, each bought from its own card.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/model/BuyableItemWidget.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/model/GarageEqualityComparer.h"
#include "garage/model/IGarage.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Garage {

class ChooseGarageWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    std::string Title;
    std::vector<std::shared_ptr<IGarage>> Garages;
    std::function<void()> BackAction;

    bool DontHideIfNotForeground() const override { return true; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return false; }
};

class ChooseGarageWindow : public Halcyra::UI::Window<ChooseGarageWindowSettings> {
public:
    ChooseGarageWindow() = default;
    // A copy starts with no cards and no subscriptions of its own.
    ChooseGarageWindow(const ChooseGarageWindow& other)
        : Window<ChooseGarageWindowSettings>(other),
          titleLabel(other.titleLabel),
          garagesContent(other.garagesContent),
          backButton(other.backButton) {}

    // Editor-set.
    Engine::Ref<Engine::Text> titleLabel;
    // Where the cards go.
    Engine::Ref<Engine::Transform> garagesContent;
    Engine::Ref<Engine::Button> backButton;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::ChooseGarageWindow); }
    void Setup(std::shared_ptr<ChooseGarageWindowSettings> newSettings) override;
    // The cards back to their pool, their subscriptions ended.
    void Clear();

    const std::vector<Engine::Ref<Career::BuyableItemWidget>>& Widgets() const { return _widgets; }

protected:
    void OnDestroy() override;

private:
    Engine::CompositeDisposable _disposables;
    std::vector<Engine::Ref<Career::BuyableItemWidget>> _widgets;
    GarageEqualityComparer _comparer;
};

}  // namespace Boltwick::Garage
