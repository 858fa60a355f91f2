#pragma once
// Applies the money events to the two balances and mirrors both into the local save.
#include <memory>

#include "career/model/CareerEvents.h"
#include "career/model/EconomicData.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"

namespace Boltwick::Career::Systems {

class EconomicMoneyManagingSystem : public Halcyra::Managers::SystemBase,
                                    public Halcyra::IAwake,
                                    public Halcyra::IListen<AddMoneyEvent>,
                                    public Halcyra::IListen<RemoveMoneyEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Money + Value (capped at the int range rather than wrapping).
    void handleCallback(AddMoneyEvent arguments) override;
    // max(0, Money - Value).
    void handleCallback(RemoveMoneyEvent arguments) override;

private:
    // The balance of the currency; std::out_of_range for a value that is neither currency.
    Engine::ReactiveProperty<std::int32_t>* Balance(CurrencyType type) const;
    void Change(CurrencyType type, std::int64_t delta, bool isRemoval);

    std::shared_ptr<DataSoftMoney> _dataSoftMoney;
    std::shared_ptr<DataHardMoney> _dataHardMoney;
};

}  // namespace Boltwick::Career::Systems
