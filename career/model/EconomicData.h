#pragma once
// The player's two currencies and their balances in a scene's Core.
#include <cstdint>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Career {

enum class CurrencyType : std::int32_t {
    Soft = 0,
    Hard = 1,
};

// The soft balance (a product's Price is in it). 0 when made; the menu starter gives it the
// starting balance before anything subscribes.
class DataSoftMoney final : public Components::DataComponent<DataSoftMoney> {
public:
    Engine::ReactiveProperty<std::int32_t> Money{0};
};

// The hard (premium) balance (a product's PremiumPrice is in it).
class DataHardMoney final : public Components::DataComponent<DataHardMoney> {
public:
    Engine::ReactiveProperty<std::int32_t> Money{0};
};

}  // namespace Boltwick::Career
