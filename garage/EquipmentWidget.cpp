/*
 * Draws one equipment card from its model and manages the property rows inside it. Bind stores the
 * model, swaps the old rows for new ones, sets texts, icon and button, and leaves a layout pass to
 * run shortly after. Since the card is pooled, Bind has to overwrite what the previous use left
 * behind.
 */
#include "garage/EquipmentWidget.h"

#include <exception>
#include <utility>

#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"
#include "shell/LocalizationExtensions.h"

namespace Boltwick::Garage {

namespace {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

// The rows are laid out once they have had a frame to size themselves.
Engine::Task<void> RebuildLater(Engine::Ref<Engine::Transform> content, float seconds) {
    // The content is resolved after the wait, because the card may be destroyed in between.
    co_await Engine::Delay(seconds, Engine::TimeClock::Scaled);
    auto* rect = dynamic_cast<Engine::RectTransform*>(content.Get());
    if (rect == nullptr) co_return;
    try {
        Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(Engine::Ref<Engine::RectTransform>(rect));
    } catch (const std::exception&) {
    }
}

}  // namespace

void EquipmentWidget::Bind(EquipmentWidgetSettings model) {
    model_ = std::move(model);
    Clear();
    // A missing item or an empty name writes an empty text, so a reused card does not keep its
    // former name.
    if (auto* t = nameLabel.Get())
        t->SetText(model_.Equipment != nullptr && !model_.Equipment->Name().empty()
                       ? Localization::LocalizationExtensions::Localize(model_.Equipment->Name())
                       : "");
    // Without a content transform the rows go under the card itself, and the same transform is the
    // one laid out later.
    Engine::Transform* parent = propertiesContent.Get() != nullptr ? propertiesContent.Get() : transform();
    for (const auto& property : model_.Properties) {
        auto* row = Halcyra::Extensions::FactorySpawnExtenstion::Spawn<::UI::CustomPropertyWidget>(
            this, Halcyra::Enums::ObjectsId::OneFieldPropertyWidget, parent);
        // A row that could not be spawned is left out and the others still appear.
        if (row == nullptr) continue;
        row->Bind(property);
        properties_.emplace_back(row);
    }
    RebuildLater(Engine::Ref<Engine::Transform>(parent), kLayoutDelay).Forget();
    // The two looks exclude each other: exactly one of them is switched on.
    SetActive(maximumStuff, model_.IsMaximum);
    SetActive(buyStuff, !model_.IsMaximum);
    if (auto* i = icon.Get()) i->SetSprite(model_.Icon.Get());
    if (auto* t = buttonLabel.Get()) t->SetText(model_.ButtonText);
    if (auto* b = buyButton.Get()) {
        // Taken from the model alone; IsMaximum does not disable the button. The click action is
        // set anew on each Bind, so a reused card does not run its former one.
        b->SetInteractable(model_.IsMainButtonInteractable);
        ::Extensions::ButtonExtensions::SetOnClick(b, model_.MainButtonAction);
    }
}

void EquipmentWidget::Clear() {
    for (const auto& row : properties_)
        if (auto* live = row.Get()) live->ReturnToPool();
    properties_.clear();
}

void EquipmentWidget::ReturnToPool() {
    // The rows are returned before the card, otherwise they would go into the pool still attached
    // to it.
    Clear();
    ScenePoolable::ReturnToPool();
}

// The rows are only forgotten here, not returned to their pool.
void EquipmentWidget::OnDestroy() { properties_.clear(); }

}  // namespace Boltwick::Garage
