/*
 * Decides whether a purchase or sale goes through and announces the outcome as global events. It
 * only reads the two balances fetched from the Core on awake; the money itself moves when another
 * system handles RemoveMoneyEvent or AddMoneyEvent. Activate and Deactivate must stay paired,
 * since they add and remove the same two listeners.
 */
#include "career/EconomicBuySellSystem.h"

#include <string>
#include <utility>

#include "career/CoreData.h"
#include "engine/base/Log.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Career::Systems {

using Halcyra::Extensions::EventsExtensions;

namespace {

// Guards both handlers, because an event can carry an enum value outside the two currencies, which
// PriceIn would otherwise charge as Soft.
bool IsCurrency(CurrencyType type) {
    return type == CurrencyType::Soft || type == CurrencyType::Hard;
}

std::int32_t PriceIn(const Economic::IBuyable& product, CurrencyType type) {
    return type == CurrencyType::Hard ? product.PremiumPrice() : product.Price();
}

}  // namespace

void EconomicBuySellSystem::OnAwake() {
    _dataSoftMoney = FetchFromCore<DataSoftMoney>();
    _dataHardMoney = FetchFromCore<DataHardMoney>();
}

void EconomicBuySellSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<BuyProductEvent>(this);
    EventsExtensions::ListenGlobalEvent<SellProductEvent>(this);
}

void EconomicBuySellSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<BuyProductEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<SellProductEvent>(this);
}

void EconomicBuySellSystem::handleCallback(BuyProductEvent arguments) {
    if (arguments.Product == nullptr || !IsCurrency(arguments.CurrencyType)) {
        Engine::Log::Warning(
            "[EconomicBuySellSystem] a purchase without a product or in no known currency (" +
            std::to_string(static_cast<std::int32_t>(arguments.CurrencyType)) + ") is ignored");
        return;
    }
    const std::int32_t price = PriceIn(*arguments.Product, arguments.CurrencyType);
    // A missing balance component counts as 0, so only a product priced at 0 or less, or a
    // purchase that ignores money, can then succeed.
    const std::int32_t balance = arguments.CurrencyType == CurrencyType::Hard
                                     ? (_dataHardMoney ? _dataHardMoney->Money.Value() : 0)
                                     : (_dataSoftMoney ? _dataSoftMoney->Money.Value() : 0);
    // With a price of 300 and a balance of 250 this fails and reports 300 and 250; a balance of
    // exactly 300 is enough.
    if (balance >= price || arguments.IsIgnoreMoney) {
        if (!arguments.IsIgnoreMoney)
            EventsExtensions::SendGlobalEvent(this, RemoveMoneyEvent{price, arguments.CurrencyType});
        EventsExtensions::SendGlobalEvent(
            this, ProductBuyedEvent{arguments.Product, arguments.WithoutNotification});
        if (arguments.OnSuccessCallback) arguments.OnSuccessCallback();
        return;
    }
    if (arguments.OnFailedCallback) arguments.OnFailedCallback();
    EventsExtensions::SendGlobalEvent(this, NotEnoughMoneyEvent{arguments.CurrencyType, price, balance});
}

void EconomicBuySellSystem::handleCallback(SellProductEvent arguments) {
    if (!IsCurrency(arguments.CurrencyType)) return;
    std::int32_t amount = arguments.CustomPrice;
    // A CustomPrice of 0 means "not given". With no product either, the amount stays 0, and the
    // event and OnDone still go out.
    if (amount == 0 && arguments.Product != nullptr)
        amount = PriceIn(*arguments.Product, arguments.CurrencyType);
    EventsExtensions::SendGlobalEvent(this, AddMoneyEvent{amount, arguments.CurrencyType});
    if (arguments.OnDone) arguments.OnDone();
}

}  // namespace Boltwick::Career::Systems
