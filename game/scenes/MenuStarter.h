#pragma once
// The menu scene's starter (build index 2): garage, showroom, tuning, employees, videos,
// leaderboards, settings and track choice.
// It overrides the data, manager and system steps of the framework's starter; each override runs
// the base step first. Each list is one table, walked in order.
#include <vector>

#include "framework/core/Starter.h"
#include "shell/StarterList.h"

namespace Boltwick::Starters {

class MenuStarter : public Halcyra::Starters::Starter {
public:
    MenuStarter() = default;
    MenuStarter(const MenuStarter&) = default;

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
