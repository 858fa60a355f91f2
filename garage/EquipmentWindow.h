#pragma once
// The equipment window (screen 16): one card per kind of garage equipment offering the level above
// the owned one, or the top level's maximum look.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/events/IListen.h"
#include "garage/EquipmentWidget.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageIds.h"
#include "garage/model/IGarage.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Garage {

class EquipmentWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    using Group = std::vector<std::shared_ptr<IGarageEquipment>>;

    std::string Title;
    // By kind, each from the highest level to the lowest.
    External::CustomDictionary<GarageEquipmentType, Group> Groups{10};
    std::function<void()> BackAction;

    bool DontHideIfNotForeground() const override { return true; }
    Halcyra::UI::WindowPriority Priority() const override { return Halcyra::UI::WindowPriority::Foreground; }
    bool IsPopup() const override { return false; }
};

class EquipmentWindow : public Halcyra::UI::Window<EquipmentWindowSettings>,
                        public Halcyra::IListen<AddEquipmentEvent>,
                        public Halcyra::IListen<RemoveEquipmentEvent> {
public:
    using Window<EquipmentWindowSettings>::Show;

    EquipmentWindow() = default;
    // A copy starts with no cards and no subscriptions of its own.
    EquipmentWindow(const EquipmentWindow& other)
        : Window<EquipmentWindowSettings>(other),
          titleLabel(other.titleLabel),
          garagesContent(other.garagesContent),
          backButton(other.backButton) {}

    // Editor-set.
    Engine::Ref<Engine::Text> titleLabel;
    // Where the cards go.
    Engine::Ref<Engine::Transform> garagesContent;
    Engine::Ref<Engine::Button> backButton;

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::EquipmentWindow); }
    void Show(std::shared_ptr<EquipmentWindowSettings> newSettings, bool animate) override;
    void Hide(bool animate) override;
    void Setup(std::shared_ptr<EquipmentWindowSettings> newSettings) override;
    void Clear();

    // The buy button of a card: the level above the owned one of the offer's group. The soft
    // balance is tested before anything is owned or sent; a refusal by the server takes the
    // ownership back.
    void Buy(const Engine::Ref<EquipmentWidget>& widget, const std::shared_ptr<IGarageEquipment>& offer);

    void handleCallback(AddEquipmentEvent arguments) override;
    void handleCallback(RemoveEquipmentEvent arguments) override;

    const std::vector<Engine::Ref<EquipmentWidget>>& Widgets() const { return _widgets; }

protected:
    void OnDestroy() override;

private:
    void Listen(bool on);

    bool _listening = false;
    Engine::CompositeDisposable _disposables;
    std::vector<Engine::Ref<EquipmentWidget>> _widgets;
};

}  // namespace Boltwick::Garage
