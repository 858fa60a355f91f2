#pragma once
// The career's tuning numbers. Each value starts at its built-in default in every engine context
// and may be written at any time; readers fetch it when they compute. Main thread.

namespace Boltwick::Career {

class GameBalance {
public:
    // The chance, in percent, that showing a screen asks for an interstitial advert (default 20).
    static float& UIScreenChangeAdsProbability();
};

}  // namespace Boltwick::Career
