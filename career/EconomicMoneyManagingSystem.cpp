/*
 * Turns each money event into a signed change of one balance, then copies both balances into the
 * local save data. Additions and removals share Change, which works in 64 bits and clamps the
 * result before storing it. The balance components are fetched from the Core on awake, and a
 * currency whose component is absent is left alone.
 */
#include "career/EconomicMoneyManagingSystem.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "career/CoreData.h"
#include "framework/events/EventsExtensions.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Career::Systems {

using Halcyra::Extensions::EventsExtensions;

void EconomicMoneyManagingSystem::OnAwake() {
    _dataSoftMoney = FetchFromCore<DataSoftMoney>();
    _dataHardMoney = FetchFromCore<DataHardMoney>();
}

void EconomicMoneyManagingSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<AddMoneyEvent>(this);
    EventsExtensions::ListenGlobalEvent<RemoveMoneyEvent>(this);
}

void EconomicMoneyManagingSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<AddMoneyEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<RemoveMoneyEvent>(this);
}

void EconomicMoneyManagingSystem::handleCallback(AddMoneyEvent arguments) {
    Change(arguments.CurrencyType, arguments.Value, false);
}

void EconomicMoneyManagingSystem::handleCallback(RemoveMoneyEvent arguments) {
    // Widened before the negation: the lowest 32-bit value has no positive counterpart in 32 bits,
    // so negating it there would overflow.
    Change(arguments.CurrencyType, -static_cast<std::int64_t>(arguments.Value), true);
}

// Null means the currency is valid but its component was not found, which Change tolerates; an
// unknown currency throws instead.
Engine::ReactiveProperty<std::int32_t>* EconomicMoneyManagingSystem::Balance(CurrencyType type) const {
    switch (type) {
        case CurrencyType::Hard:
            return _dataHardMoney != nullptr ? &_dataHardMoney->Money : nullptr;
        case CurrencyType::Soft:
            return _dataSoftMoney != nullptr ? &_dataSoftMoney->Money : nullptr;
    }
    throw std::out_of_range("[EconomicMoneyManagingSystem] no such currency: " +
                            std::to_string(static_cast<std::int32_t>(type)));
}

void EconomicMoneyManagingSystem::Change(CurrencyType type, std::int64_t delta, bool isRemoval) {
    auto* balance = Balance(type);
    if (balance == nullptr) return;
    const std::int64_t next = static_cast<std::int64_t>(balance->Value()) + delta;
    // A removal stops at 0; nothing wraps past the int range.
    const std::int64_t floor = isRemoval ? 0 : std::numeric_limits<std::int32_t>::min();
    // Removing 150 from 100 gives -50, stored as 0. Adding 100 to 2147483600 passes the 32-bit
    // maximum and is stored as 2147483647. An addition with a negative value may take the balance
    // below 0, as only removals have that floor.
    balance->SetValue(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(next, floor, std::numeric_limits<std::int32_t>::max())));
    if (const auto& gameData = Save::LocalStorage::GameData()) {
        // Both balances are copied whichever one changed; a missing component leaves its saved
        // figure untouched.
        if (_dataSoftMoney) gameData->SoftMoney = _dataSoftMoney->Money.Value();
        if (_dataHardMoney) gameData->HardMoney = _dataHardMoney->Money.Value();
    }
}

}  // namespace Boltwick::Career::Systems
