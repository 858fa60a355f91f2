#pragma once
// The starter of a sprint or ring race scene: countdown, racers and ghosts, checkpoints and laps,
// drift scoring, rewards, the race windows and the connection popups.
// It overrides the data, manager and system steps of the framework's starter; each override runs
// the base step first. Each list is one table, walked in order.
#include <vector>

#include "framework/core/Starter.h"
#include "shell/StarterList.h"

namespace Boltwick::Starters {

class GameStarter : public Halcyra::Starters::Starter {
public:
    GameStarter() = default;
    GameStarter(const GameStarter&) = default;

    // The lists, in registration order.
    static const std::vector<Registration>& DataList();
    static const std::vector<Registration>& ManagersList();
    static const std::vector<Registration>& SystemsList();

protected:
    void InitData() override;
    void InitManagers() override;
    void InitSystems() override;
};

}  // namespace Boltwick::Starters
