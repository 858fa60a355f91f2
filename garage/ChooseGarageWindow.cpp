/*
 * Fills the window with pooled garage cards and keeps them in step with ownership. Setup drops the
 * cards of an earlier call, finds the current garage's place in the list, then spawns a card per
 * garage and watches whether that garage is owned; the watch is what binds the card. The cards and
 * their subscriptions are built together and released together in Clear, which is why Setup can
 * run again on an open window.
 */
#include "garage/ChooseGarageWindow.h"

#include <utility>

#include "engine/reactive/Watch.h"
#include "framework/core/Core.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/GaragesExtensions.h"

namespace Boltwick::Garage {

using Halcyra::Extensions::FactorySpawnExtenstion;

void ChooseGarageWindow::Setup(std::shared_ptr<ChooseGarageWindowSettings> newSettings) {
    Window<ChooseGarageWindowSettings>::Setup(newSettings);
    if (auto* t = titleLabel.Get()) t->SetText(newSettings->Title);
    Clear();

    auto* current = Halcyra::Core::Get<DataGarage>();
    const auto& garages = newSettings->Garages;
    // Without a current garage or with an empty list no card is made, but the back button below is
    // still wired.
    if (current != nullptr && !garages.empty() && current->Value != nullptr) {
        // Stays -1 when the current garage is not in the list, and then no card is sold. With four
        // garages and the current one at index 2, cards 0 and 1 are sold while 2 and 3 are not.
        int currentIndex = -1;
        for (int i = 0; i < static_cast<int>(garages.size()); ++i)
            if (_comparer.Equals(garages[static_cast<std::size_t>(i)], current->Value)) {
                currentIndex = i;
                break;
            }
        Engine::Transform* parent = garagesContent.Get() != nullptr ? garagesContent.Get() : transform();
        for (int i = 0; i < static_cast<int>(garages.size()); ++i) {
            auto garage = garages[static_cast<std::size_t>(i)];
            if (garage == nullptr) continue;
            auto* widget = FactorySpawnExtenstion::Spawn<Career::BuyableItemWidget>(
                this, Halcyra::Enums::ObjectsId::BuyableItemWidget, parent);
            if (widget == nullptr) continue;
            Engine::Ref<Career::BuyableItemWidget> ref(widget);
            const bool isSold = i < currentIndex;
            // The callback may run after the card is gone, so it goes through the Ref and tests
            // it. Ownership is followed live, but isSold is captured by value: a change of the
            // current garage shows only after another Setup.
            _disposables.Add(Engine::Watch<bool>(
                                 widget, [garage] { return garage->IsOwned(); }, Engine::WatchAt::EndOfFrame)
                                 .Subscribe([ref, garage, isSold](const bool&) {
                                     auto* live = ref.Get();
                                     if (live == nullptr) return;
                                     Career::BuyableItemWidgetSettings model;
                                     model.Item = garage;
                                     model.Properties =
                                         Extensions::GaragesExtensions::GetProperties(garage.get()).value_or(
                                             std::vector<::UI::CustomPropertySettings>{});
                                     model.IsSold = isSold;
                                     live->Bind(std::move(model));
                                 }));
            _widgets.push_back(ref);
        }
    }

    ::Extensions::ButtonExtensions::SetOnClick(backButton.Get(), [back = newSettings->BackAction] {
        if (back) back();
    });
}

void ChooseGarageWindow::Clear() {
    // Subscriptions end before the cards go back, otherwise a late callback could bind a garage to
    // a card that is already pooled or in use elsewhere.
    _disposables.Clear();
    for (const auto& widget : _widgets)
        if (auto* live = widget.Get()) live->ReturnToPool();
    _widgets.clear();
}

void ChooseGarageWindow::OnDestroy() {
    _disposables.Dispose();
    Window<ChooseGarageWindowSettings>::OnDestroy();
}

}  // namespace Boltwick::Garage
