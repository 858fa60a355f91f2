#pragma once
// The starter of the lean drift race scene: the chosen car, countdown, checkpoints and drift
// scoring, without a window layer, connection reactions or track configuration loading.
// It overrides the data, manager and system steps of the framework's starter; each override runs
// the base step first. Each list is one table, walked in order.
#include <vector>

#include "framework/core/Starter.h"
#include "shell/StarterList.h"

namespace Boltwick::Starters {

class DriftGameStarter : public Halcyra::Starters::Starter {
public:
    DriftGameStarter() = default;
    DriftGameStarter(const DriftGameStarter&) = default;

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
