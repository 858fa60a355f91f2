#pragma once
// In-game purchases and sales for game money: a purchase checks the balance of its currency,
// takes the price and announces the product, or reports the shortfall; a sale pays the price out.
// The product is never marked owned or un-owned here.
#include <memory>

#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"

namespace Boltwick::Career::Systems {

class EconomicBuySellSystem : public Halcyra::Managers::SystemBase,
                              public Halcyra::IAwake,
                              public Halcyra::IListen<BuyProductEvent>,
                              public Halcyra::IListen<SellProductEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Enough money (or the money ignored): RemoveMoneyEvent (unless ignored), ProductBuyedEvent,
    // then the success callback. Else the failure callback, then NotEnoughMoneyEvent with the
    // price and the balance. Soft pays Price, Hard PremiumPrice.
    void handleCallback(BuyProductEvent arguments) override;
    // AddMoneyEvent of CustomPrice, or of the product's price in the currency when it is 0; then
    // OnDone.
    void handleCallback(SellProductEvent arguments) override;

private:
    std::shared_ptr<DataSoftMoney> _dataSoftMoney;
    std::shared_ptr<DataHardMoney> _dataHardMoney;
};

}  // namespace Boltwick::Career::Systems
