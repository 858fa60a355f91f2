#pragma once
// The vehicle package's enter-and-exit side: EnterExitPlayer marks a character that can get into
// cars, EnterExitManager holds the one walking now. The legacy walking character is handed over
// to the manager; nothing here moves it. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {

class EnterExitPlayer : public Component {
public:
    EnterExitPlayer() = default;
    EnterExitPlayer(const EnterExitPlayer&) = default;
};

class EnterExitManager : public Component {
public:
    EnterExitManager() = default;
    EnterExitManager(const EnterExitManager&) = default;

    // The first manager on an object active in hierarchy in the loaded scenes; null when none.
    static EnterExitManager* Instance();

    // Null when none was handed over or it is gone.
    EnterExitPlayer* WalkingPlayer() const { return walkingPlayer_.Get(); }
    // Replaces the walking player; null clears it.
    void SetWalkingPlayer(EnterExitPlayer* player) { walkingPlayer_ = player; }

private:
    Ref<EnterExitPlayer> walkingPlayer_;
};

}  // namespace Engine
