#pragma once
// The login scene's starter: the UI manager's data, the framework's managers, then the systems
// that confirm or make the account and open the menu, with the connection reactions:
//   1 SaveLoadSystem, 2 State2EventSystem, 3 UIControllerSystem, 4 UIPopupController,
//   5 UILoginController, 6 LogoutSystem, 7 SuspendSystem.
// The scene's UI set-up comes from the wrapper on the starter's object, linked before the systems.
#include <vector>

#include "framework/core/Starter.h"
#include "shell/StarterList.h"

namespace Boltwick::Starters {

class LoginStarter : public Halcyra::Starters::Starter {
public:
    LoginStarter() = default;
    LoginStarter(const LoginStarter&) = default;

    // The lists, in registration order (the scene's tests read them).
    static const std::vector<Registration>& DataList();
    static const std::vector<Registration>& SystemsList();

protected:
    void InitData() override;
    void InitSystems() override;
};

}  // namespace Boltwick::Starters
