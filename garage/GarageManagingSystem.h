#pragma once
// Swaps the current garage when the player buys another one: the old garage is traded in at its
// full soft price and a copy of the bought garage is shown. The money for the new garage has
// already been taken by the buying system.
#include <memory>
#include <optional>
#include <vector>

#include "career/model/CareerEvents.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/IGarage.h"

namespace Boltwick::Garage::Systems {

class GarageManagingSystem : public Halcyra::Managers::SystemBase,
                             public Halcyra::IAwake,
                             public Halcyra::IListen<Career::BuyProductEvent>,
                             public Halcyra::IListen<Career::ProductBuyedEvent> {
public:
    // One garage purchase as this system carried it out, for the backend sync to undo it when the
    // backend refuses the purchase.
    struct Trade {
        std::shared_ptr<IGarage> Bought;
        // What the buying system took: the price in its currency, 0 when the money was ignored.
        std::int32_t Paid = 0;
        Career::CurrencyType PaidCurrency = Career::CurrencyType::Soft;
        // The garage current before, and the soft money paid back for it.
        std::shared_ptr<IGarage> Previous;
        std::int32_t TradeInRefund = 0;
        // The copy shown for the bought garage.
        std::shared_ptr<IGarage> Shown;
    };

    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Notes the currency and whether the money is ignored for a garage about to be bought (it is
    // heard before the buying system acts, so the price actually taken is known).
    void handleCallback(Career::BuyProductEvent arguments) override;
    // For a garage: AddMoneyEvent of the current garage's price (when there is one), then
    // ShowGarageEvent with a copy of the bought garage. Any other product is ignored.
    void handleCallback(Career::ProductBuyedEvent arguments) override;

    // The garage purchase handled last, if any.
    const std::optional<Trade>& LastTrade() const { return _lastTrade; }

private:
    struct PendingBuy {
        std::shared_ptr<Economic::IBuyable> Product;
        Career::CurrencyType Currency = Career::CurrencyType::Soft;
        bool IsIgnoreMoney = false;
    };

    std::shared_ptr<DataGarage> _dataGarage;
    std::shared_ptr<DataGarages> _dataGarages;
    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
    std::vector<PendingBuy> _pending;
    std::optional<Trade> _lastTrade;
};

}  // namespace Boltwick::Garage::Systems
