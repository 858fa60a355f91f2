/*
 * Keeps the balance numbers in one struct per engine context and hands out references into it, so
 * an assignment through an accessor changes what later readers get.
 */
#include "career/model/GameBalance.h"

#include "engine/base/ContextLocal.h"

namespace Boltwick::Career {

namespace {

// Held by the engine context, so a reset brings the defaults back.
struct BalanceValues {
    // A percentage, not a fraction: 20 means one time in five.
    float UIScreenChangeAdsProbability = 20.0f;
    float MaxSpeedMaxValue = 255.0f;
    float AccelerationMaxValue = 700.0f;
    float ControllsMaxValue = 3300.0f;
    std::int32_t StartSoftMoney = 10000;
    std::int32_t StartHardMoney = 10;
};

// Returns the current context's copy, so a reference shouldn't be kept across a context reset.
BalanceValues& Values() {
    return Engine::ContextLocal<BalanceValues>();
}

}  // namespace

float& GameBalance::UIScreenChangeAdsProbability() {
    return Values().UIScreenChangeAdsProbability;
}

float& GameBalance::MaxSpeedMaxValue() {
    return Values().MaxSpeedMaxValue;
}

float& GameBalance::AccelerationMaxValue() {
    return Values().AccelerationMaxValue;
}

float& GameBalance::ControllsMaxValue() {
    return Values().ControllsMaxValue;
}

std::int32_t& GameBalance::StartSoftMoney() {
    return Values().StartSoftMoney;
}

std::int32_t& GameBalance::StartHardMoney() {
    return Values().StartHardMoney;
}

}  // namespace Boltwick::Career
