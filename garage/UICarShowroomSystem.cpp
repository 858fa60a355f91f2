/*
 * Turns menu and paging events into a window with freshly built settings, and carries a purchase
 * from the click to the owned car. Buy checks for a free slot and sends the payment event; its
 * success callback leads through OnPaid to the PurchaseCar coroutine, which gets an instance id
 * from the backend, adds and previews the car and goes back. The window's actions and the
 * coroutine hold the system weakly, so they do not keep it alive. The paging actions only send
 * events, which come back here as callbacks that show the window again.
 */
#include "garage/UICarShowroomSystem.h"

#include <exception>
#include <string>
#include <utility>

#include "backend/Api.h"
#include "career/model/CareerEvents.h"
#include "engine/base/Log.h"
#include "engine/tasks/Task.h"
#include "framework/events/EventsExtensions.h"
#include "garage/CarShowroomEntry.h"
#include "garage/CarShowroomWindow.h"
#include "garage/InfoNotices.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GaragesExtensions.h"
#include "shell/LocalizationExtensions.h"
#include "ui_framework/glue/UIExtensions.h"

namespace Boltwick::Garage::Systems {

using namespace Localization::Literals;
using Extensions::GaragesExtensions;
using Halcyra::Extensions::EventsExtensions;

namespace {

// The backend purchase of a car already paid for here. The car added is the one paid for, whatever
// the showroom shows when the answer comes; a refusal gives the money back.
Engine::Task<void> PurchaseCar(std::weak_ptr<UICarShowroomSystem> weak, std::shared_ptr<ICar> car) {
    std::int32_t instanceId = 0;
    try {
        auto purchase = Backend::Api::PurchaseCarAsync(static_cast<CarId>(car->Id()));
        // The call and the await both stand inside the try, so a failure to start the request and
        // a failed answer end in the same refund.
        instanceId = co_await std::move(purchase);
    } catch (const std::exception& e) {
        Engine::Log::Error("[UICarShowroomSystem] the car " + std::to_string(car->Id()) +
                           " was not bought, its price is given back: " + e.what());
        // The sender is null because the system may be gone by now, and the refund must not depend
        // on it. Soft is the currency Buy charged in.
        EventsExtensions::SendGlobalEvent(nullptr, Career::AddMoneyEvent{car->Price(), Career::CurrencyType::Soft});
        co_return;
    }
    auto self = weak.lock();
    // When the system is gone or disposed, only the local steps below are skipped. The backend
    // purchase has gone through by then, so no money is returned.
    if (self == nullptr || self->IsDisposed()) co_return;
    // The car is added before it is previewed, because the preview names it by instance id. With
    // an answer of 17 both events carry 17, not the catalogue id from car->Id().
    EventsExtensions::SendGlobalEvent(self.get(), AddCarEvent{instanceId, car});
    EventsExtensions::SendGlobalEvent(self.get(), PreviewCarEvent{instanceId});
    self->Back();
}

}  // namespace

void UICarShowroomSystem::OnAwake() {
    _data = FetchFromCore<DataCarShowroom>();
    _menuState = FetchFromCore<Menu::DataMenuState>();
}

void UICarShowroomSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarShowroomNextCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarShowroomPreviousCarEvent>(this);
}

void UICarShowroomSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarShowroomNextCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarShowroomPreviousCarEvent>(this);
}

void UICarShowroomSystem::handleCallback(Menu::SetMenuStateEvent arguments) {
    if (arguments.Value == Menu::MenuStates::CarShowroom) Show();
}

void UICarShowroomSystem::handleCallback(CarShowroomNextCarEvent) {
    // A step event can arrive while another menu state is current; without this check it would
    // open the showroom window there.
    if (_menuState != nullptr && _menuState->State.Value() == Menu::MenuStates::CarShowroom) Show();
}

void UICarShowroomSystem::handleCallback(CarShowroomPreviousCarEvent) {
    if (_menuState != nullptr && _menuState->State.Value() == Menu::MenuStates::CarShowroom) Show();
}

void UICarShowroomSystem::Show() {
    auto settings = std::make_shared<CarShowroomWindowSettings>();
    // The current car is read anew on each call, which is why a step needs no more than another
    // Show. Without showroom data the window gets a null car.
    settings->Current = _data != nullptr ? _data->CurrentCar : nullptr;
    std::weak_ptr<UICarShowroomSystem> weak = WeakSelf<UICarShowroomSystem>();
    settings->BackAction = [weak] {
        if (auto self = Live(weak)) self->Back();
    };
    settings->MainButtonAction = [weak] {
        if (auto self = Live(weak)) self->Buy();
    };
    settings->NextCarAction = [weak] {
        if (auto self = Live(weak)) EventsExtensions::SendGlobalEvent(self.get(), CarShowroomNextCarEvent{});
    };
    settings->PreviousCarAction = [weak] {
        if (auto self = Live(weak)) EventsExtensions::SendGlobalEvent(self.get(), CarShowroomPreviousCarEvent{});
    };
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::CarShowroomWindow, std::move(settings));
}

void UICarShowroomSystem::Back() {
    LeaveCarShowroom();
}

void UICarShowroomSystem::Buy() {
    // The slot check comes before the payment event, so a full garage costs the player nothing.
    if (!GaragesExtensions::IsHaveFreeCarSlots(this)) {
        ShowRefusalNotice(this, "garage_is_full"_loc, "no_place_in_garage"_loc);
        return;
    }
    // Fixed at the click: paging on while the purchase runs must not change what is bought.
    auto car = _data != nullptr ? _data->CurrentCar : nullptr;
    if (car == nullptr) return;
    Career::BuyProductEvent buy;
    buy.Product = car;
    buy.CurrencyType = Career::CurrencyType::Soft;
    // The callback shares ownership of the car, so the chosen one stays alive until the payment is
    // answered, even if the showroom data has moved on.
    buy.OnSuccessCallback = [weak = WeakSelf<UICarShowroomSystem>(), car] {
        if (auto self = Live(weak)) self->OnPaid(car);
    };
    EventsExtensions::SendGlobalEvent(this, std::move(buy));
}

void UICarShowroomSystem::OnPaid(std::shared_ptr<ICar> car) {
    // Nobody awaits the coroutine. It takes the car by value and the system as a weak pointer, so
    // it depends on nothing in this call once started.
    PurchaseCar(WeakSelf<UICarShowroomSystem>(), std::move(car)).Forget();
}

}  // namespace Boltwick::Garage::Systems
