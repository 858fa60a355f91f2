#pragma once
// The career's global events that other subsystems hear.
#include <cstdint>
#include <functional>
#include <memory>

#include "career/model/EconomicData.h"
#include "career/model/Employer.h"
#include "garage/model/IBuyable.h"

namespace Boltwick::Career {

// ---- money and buying ----

// Adds the amount to that balance (adding never clamps).
struct AddMoneyEvent {
    std::int32_t Value = 0;
    Career::CurrencyType CurrencyType = Career::CurrencyType::Soft;
};

// Takes the amount from that balance, never below 0.
struct RemoveMoneyEvent {
    std::int32_t Value = 0;
    Career::CurrencyType CurrencyType = Career::CurrencyType::Soft;
};

// Buys the product in that currency when the balance is enough (or the money is ignored); the
// buyer or a hearer of ProductBuyedEvent marks it owned.
struct BuyProductEvent {
    std::shared_ptr<Economic::IBuyable> Product;
    Career::CurrencyType CurrencyType = Career::CurrencyType::Soft;
    bool IsIgnoreMoney = false;
    bool WithoutNotification = false;
    std::function<void()> OnSuccessCallback;
    std::function<void()> OnFailedCallback;
};

// Pays the product's price in that currency (CustomPrice instead when it is not 0).
struct SellProductEvent {
    std::shared_ptr<Economic::IBuyable> Product;
    std::int32_t CustomPrice = 0;
    Career::CurrencyType CurrencyType = Career::CurrencyType::Soft;
    std::function<void()> OnDone;
};

// Sent after the price has been taken (or ignored), before the buyer's success callback.
struct ProductBuyedEvent {
    std::shared_ptr<Economic::IBuyable> Value;
    bool WithoutNotification = false;
};

// A purchase the balance did not cover: the price and the balance of that currency.
struct NotEnoughMoneyEvent {
    Career::CurrencyType Type = Career::CurrencyType::Soft;
    std::int32_t TargetCurrency = 0;
    std::int32_t PlayerCurrency = 0;
};

// The backend's soft and then hard balance have been applied to the money data components.
struct MoneyValueSyncedEvent {};

// ---- employees ----

// An employee was hired under this instance id; the employee systems store the hire.
struct AddEmployerEvent {
    std::int32_t InstanceId = 0;
    std::shared_ptr<IEmployer> Value;
};

// The hire of this instance id was dismissed.
struct RemoveEmployerEvent {
    std::int32_t InstanceId = 0;
    std::shared_ptr<IEmployer> Value;
};

// The hired employees were reloaded.
struct EmployersListUpdatedEvent {};

}  // namespace Boltwick::Career
