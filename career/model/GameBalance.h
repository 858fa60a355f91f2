#pragma once
// The career's tuning numbers. Each value starts at its built-in default in every engine context
// and may be written at any time; readers fetch it when they compute. Main thread.

#include <cstdint>

namespace Boltwick::Career {

class GameBalance {
public:
    // The chance, in percent, that showing a screen asks for an interstitial advert (default 20).
    static float& UIScreenChangeAdsProbability();
    // The upper ends of the car stat bars: top speed (255), acceleration (700), handling (3300).
    static float& MaxSpeedMaxValue();
    static float& AccelerationMaxValue();
    static float& ControllsMaxValue();
    // A new player's balances (10000 soft, 10 hard); the menu starter reads them when the menu
    // scene wakes.
    static std::int32_t& StartSoftMoney();
    static std::int32_t& StartHardMoney();
};

}  // namespace Boltwick::Career
