/*
 * Shows a card per equipment group and carries a purchase from click to refreshed screen. Setup
 * picks an offer for each group and gives the card an action that calls Buy. Buy checks the money,
 * marks the item owned in advance and starts the backend request; Purchase then either takes the
 * mark back or sends the payment event. That event's success callback announces AddEquipmentEvent,
 * which makes a listening window run Setup again with the same settings.
 */
#include "garage/EquipmentWindow.h"

#include <exception>
#include <string>
#include <utility>

#include "backend/Api.h"
#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "engine/base/Log.h"
#include "engine/tasks/Task.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"
#include "garage/model/GarageEquipmentExtensions.h"
#include "shell/LocalizationExtensions.h"

namespace Boltwick::Garage {

using namespace Localization::Literals;
using Extensions::GarageEquipmentExtensions;
using Halcyra::Extensions::EventsExtensions;

namespace {

// The card may have been destroyed while the request ran, so both it and its button are looked up
// again.
void SetButton(const Engine::Ref<EquipmentWidget>& widget, bool interactable) {
    if (auto* live = widget.Get())
        if (auto* b = live->buyButton.Get()) b->SetInteractable(interactable);
}

// The backend purchase of an item already marked owned. Only what the server recorded is paid for
// and announced; a refusal makes the item not owned again.
Engine::Task<void> Purchase(Engine::Ref<EquipmentWidget> widget, std::shared_ptr<IGarageEquipment> item) {
    std::int32_t instanceId = 0;
    try {
        // The parameters are held by value in the coroutine, so the item stays alive across the
        // wait even if the window is closed.
        auto purchase = Backend::Api::PurchaseEquipmentAsync(static_cast<GarageEquipmentId>(item->Id()));
        instanceId = co_await std::move(purchase);
    } catch (const std::exception& e) {
        Engine::Log::Error("[EquipmentWindow] the equipment " + std::to_string(item->Id()) +
                           " was not bought: " + e.what());
        // Takes back the Own made in Buy and opens the button for another try. Returning here
        // means no payment event is sent for a refused purchase.
        item->UnOwn();
        SetButton(widget, true);
        co_return;
    }
    // Done before the event goes out, because its success can rebuild the cards and send this one
    // back to the pool.
    SetButton(widget, true);
    Career::BuyProductEvent buy;
    buy.Product = item;
    buy.CurrencyType = Career::CurrencyType::Soft;
    // The owned-equipment keys are 16-bit.
    buy.OnSuccessCallback = [item, key = instanceId & 0xFFFF] {
        EventsExtensions::SendGlobalEvent(nullptr, AddEquipmentEvent{key, item});
    };
    EventsExtensions::SendGlobalEvent(nullptr, std::move(buy));
}

}  // namespace

void EquipmentWindow::Show(std::shared_ptr<EquipmentWindowSettings> newSettings, bool animate) {
    Window<EquipmentWindowSettings>::Show(std::move(newSettings), animate);
    Listen(true);
}

void EquipmentWindow::Hide(bool animate) {
    Window<EquipmentWindowSettings>::Hide(animate);
    Listen(false);
}

void EquipmentWindow::OnDestroy() {
    Listen(false);
    _disposables.Dispose();
    Window<EquipmentWindowSettings>::OnDestroy();
}

void EquipmentWindow::Listen(bool on) {
    // Makes repeated calls harmless: two Shows register once, and a Hide followed by OnDestroy
    // unregisters once.
    if (on == _listening) return;
    _listening = on;
    if (on) {
        EventsExtensions::ListenGlobalEvent<AddEquipmentEvent>(this);
        EventsExtensions::ListenGlobalEvent<RemoveEquipmentEvent>(this);
    } else {
        EventsExtensions::UnlistenGlobalEvent<AddEquipmentEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<RemoveEquipmentEvent>(this);
    }
}

void EquipmentWindow::handleCallback(AddEquipmentEvent) {
    // The settings are null until the window has been given some. Afterwards the same groups are
    // read again, now with the changed owned state of their items.
    if (settings != nullptr) Setup(settings);
}

void EquipmentWindow::handleCallback(RemoveEquipmentEvent) {
    if (settings != nullptr) Setup(settings);
}

void EquipmentWindow::Setup(std::shared_ptr<EquipmentWindowSettings> newSettings) {
    Window<EquipmentWindowSettings>::Setup(newSettings);
    if (auto* t = titleLabel.Get()) t->SetText(newSettings->Title);
    // Returns the cards of the previous Setup; without this each refresh would add another set
    // below the old one.
    Clear();

    Engine::Transform* parent = garagesContent.Get() != nullptr ? garagesContent.Get() : transform();
    // One look-up for every card's button.
    const std::string buy = Localization::LocalizationExtensions::Localize("buy"_loc);
    for (int g = 0; g < newSettings->Groups.Count(); ++g) {
        const auto group = newSettings->Groups.PairAt(g).second;
        auto current = GarageEquipmentExtensions::GetCurrentEquipment(&group);
        auto* widget = Halcyra::Extensions::FactorySpawnExtenstion::Spawn<EquipmentWidget>(
            this, Halcyra::Enums::ObjectsId::EquipmentWidget, parent);
        if (widget == nullptr) continue;
        Engine::Ref<EquipmentWidget> ref(widget);

        auto offer = GarageEquipmentExtensions::GetNextLevelEquipment(&group);
        // With no next level, an item of the group still stands in, the first when something is
        // current and the last when nothing is, so a group with items has something to show.
        if (offer == nullptr && !group.empty()) offer = current != nullptr ? group.front() : group.back();

        EquipmentWidgetSettings model;
        // A price of 500 gives the localized word, a line break, 500 and the sprite tag; without
        // an offer the price is left blank.
        model.ButtonText = buy + " \n " +
                           (offer != nullptr ? std::to_string(offer->Price()) : std::string()) + " <sprite index=0>";
        const auto& shown = offer != nullptr ? offer : current;
        model.Equipment = shown;
        model.IsOwned = shown != nullptr && shown->IsOwned();
        model.Icon = offer != nullptr ? offer->Icon() : current != nullptr ? current->Icon() : Engine::Ref<Engine::Sprite>();
        // An owned item of level 3 counts as the maximum; an owned one of level 2 or an unowned
        // one of level 3 does not. A group without an offer is also shown as maximum.
        model.IsMaximum = offer == nullptr || (offer->EquipmentLevel() > 2 && offer->IsOwned());
        model.Properties = GarageEquipmentExtensions::GetInfoProperties(offer.get());
        // When the offer has no rows to show, the current item's rows are used.
        if (model.Properties.empty()) model.Properties = GarageEquipmentExtensions::GetInfoProperties(current.get());
        // Depends on there being an offer, not on the money, which Buy checks at the click.
        model.IsMainButtonInteractable = offer != nullptr;
        Engine::Ref<Engine::Component> self(this);
        // The action may outlive the window, so self is tested before this is used. The captured
        // offer keeps the item alive for as long as the card holds the action.
        model.MainButtonAction = [self, this, ref, offer] {
            if (self) Buy(ref, offer);
        };
        widget->Bind(std::move(model));
        _widgets.push_back(ref);
    }

    ::Extensions::ButtonExtensions::SetOnClick(backButton.Get(), [back = newSettings->BackAction] {
        if (back) back();
    });
}

void EquipmentWindow::Buy(const Engine::Ref<EquipmentWidget>& widget, const std::shared_ptr<IGarageEquipment>& offer) {
    if (offer == nullptr) return;
    auto item = GarageEquipmentExtensions::GetNextLevelEquipment(offer.get());
    if (item == nullptr) item = offer;

    auto* money = Halcyra::Core::Get<Career::DataSoftMoney>();
    // Missing money data counts as too little. For a price of 500, a balance of 499 stops here and
    // exactly 500 goes on.
    if (money == nullptr || money->Money.Value() < item->Price()) {
        // Only the buying system's notice: nothing is owned and nothing goes to the server.
        Career::BuyProductEvent buy;
        buy.Product = item;
        buy.CurrencyType = Career::CurrencyType::Soft;
        // No success callback is set, so this event does not lead to an AddEquipmentEvent from
        // here.
        EventsExtensions::SendGlobalEvent(this, std::move(buy));
        return;
    }
    // Both steps come before the request because its failure path undoes them. The disabled button
    // also keeps a second click from starting another request while the first is pending.
    item->Own();
    SetButton(widget, false);
    Purchase(widget, std::move(item)).Forget();
}

void EquipmentWindow::Clear() {
    _disposables.Clear();
    // A card that is already destroyed reads as null and is skipped; the list is emptied either
    // way.
    for (const auto& widget : _widgets)
        if (auto* live = widget.Get()) live->ReturnToPool();
    _widgets.clear();
}

}  // namespace Boltwick::Garage
