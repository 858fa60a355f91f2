/*
 * Fills a product card from its settings and turns a click into a purchase request. Bind stores
 * the settings, rebuilds the property rows and picks one of three looks, then wires the button to
 * Buy. Buy touches no balance: it sends a global event, and the item becomes owned only in that
 * event's success callback. Nothing here redraws the card afterwards, so it keeps its look until
 * the next Bind.
 */
#include "career/model/BuyableItemWidget.h"

#include <utility>

#include "career/model/CareerEvents.h"
#include "framework/core/Localizator.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"

namespace Boltwick::Career {

namespace {

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

void BuyableItemWidget::Bind(BuyableItemWidgetSettings model) {
    model_ = std::move(model);
    ClearProperties();
    const auto* item = model_.Item.get();
    const bool owned = item != nullptr && item->IsOwned();
    if (auto* t = nameLabel.Get())
        t->SetText(item != nullptr ? Framework::Localization::Localizator::Localize(item->ProductName()) : "");
    if (auto* t = priceLabel.Get())
        t->SetText(item != nullptr ? ::UI::ChoosableItemWidget::PriceText(item->Price()) : "");
    if (auto* i = background.Get()) i->SetSprite(item != nullptr ? item->ProductIcon().Get() : nullptr);

    // Without a content transform the rows hang directly under the card.
    Engine::Transform* parent = propertiesContent.Get() != nullptr ? propertiesContent.Get() : transform();
    for (const auto& property : model_.Properties) {
        auto* row = Halcyra::Extensions::FactorySpawnExtenstion::Spawn<::UI::CustomPropertyWidget>(
            this, Halcyra::Enums::ObjectsId::OneFieldPropertyWidget, parent);
        // A failed spawn loses only its own property; the remaining rows are still made.
        if (row == nullptr) continue;
        row->Bind(property);
        properties_.emplace_back(row);
    }

    // Sold wins over owned, so exactly one look is on: an item both owned and sold shows
    // soldStuff. A null item that isn't sold shows buyStuff, but with the button disabled.
    SetActive(soldStuff, model_.IsSold);
    SetActive(boughtStuff, owned && !model_.IsSold);
    SetActive(buyStuff, !owned && !model_.IsSold);
    if (auto* b = buyButton.Get()) {
        b->SetInteractable(item != nullptr && !owned && !model_.IsSold);
        // The click handler can outlive the card, so it tests this reference before using the raw
        // pointer.
        Engine::Ref<Engine::Component> self(this);
        ::Extensions::ButtonExtensions::SetOnClick(b, [self, this] {
            if (self) Buy();
        });
    }
}

void BuyableItemWidget::Buy() {
    auto item = model_.Item;
    // Checked again at click time, because the shared item may have become owned since Bind set
    // the button.
    if (item == nullptr || item->IsOwned() || model_.IsSold) return;
    BuyProductEvent buy;
    buy.Product = item;
    buy.CurrencyType = CurrencyType::Soft;
    // Holds the item and a copy of the callback rather than the card, so a purchase that completes
    // after the card was rebound or pooled still marks the right item.
    buy.OnSuccessCallback = [item, callback = model_.SuccessBuyCallback] {
        item->Own();
        if (callback) callback();
    };
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(this, std::move(buy));
}

void BuyableItemWidget::ReturnToPool() {
    ClearProperties();
    ScenePoolable::ReturnToPool();
}

// Drops the references only; unlike ClearProperties, it sends no row back to its pool.
void BuyableItemWidget::OnDestroy() { properties_.clear(); }

void BuyableItemWidget::ClearProperties() {
    // Rows whose reference no longer resolves are skipped.
    for (const auto& row : properties_)
        if (auto* live = row.Get()) live->ReturnToPool();
    properties_.clear();
}

}  // namespace Boltwick::Career
