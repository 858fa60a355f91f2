#include "career/model/GameBalance.h"

#include "engine/base/ContextLocal.h"

namespace Boltwick::Career {

namespace {

// Held by the engine context, so a reset brings the defaults back.
struct BalanceValues {
    float UIScreenChangeAdsProbability = 20.0f;
};

BalanceValues& Values() {
    return Engine::ContextLocal<BalanceValues>();
}

}  // namespace

float& GameBalance::UIScreenChangeAdsProbability() {
    return Values().UIScreenChangeAdsProbability;
}

}  // namespace Boltwick::Career
