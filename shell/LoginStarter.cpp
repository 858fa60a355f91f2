/*
 * Fills the login scene's core in two steps, data and then systems, each from a fixed list built
 * on first use. Both steps run the base Starter's part first, so the scene's own entries are
 * registered after the framework's.
 */
#include "shell/LoginStarter.h"

#include "shell/LogoutSystem.h"
#include "shell/SaveLoadSystem.h"
#include "shell/State2EventSystem.h"
#include "shell/SuspendSystem.h"
#include "shell/UILoginController.h"
#include "shell/UIPopupController.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"

namespace Boltwick::Starters {

const std::vector<Registration>& LoginStarter::DataList() {
    static const std::vector<Registration> list = {Entry<UI::DataUIManager>()};
    return list;
}

// The order matters to whoever edits it: LogoutSystem looks UILoginController up in the core when
// it activates, and its entry stands after that one.
const std::vector<Registration>& LoginStarter::SystemsList() {
    static const std::vector<Registration> list = {
        Entry<Save::Systems::SaveLoadSystem>(),
        Entry<Backend::State2EventSystem>(),
        Entry<UI::UIControllerSystem>(),
        Entry<Backend::Systems::UIPopupController>(),
        Entry<Login::Systems::UILoginController>(),
        Entry<Backend::Systems::LogoutSystem>(),
        Entry<Backend::Systems::SuspendSystem>(),
    };
    return list;
}

void LoginStarter::InitData() {
    Starter::InitData();
    RegisterAll(*Core, DataList());
}

void LoginStarter::InitSystems() {
    Starter::InitSystems();
    RegisterAll(*Core, SystemsList());
}

}  // namespace Boltwick::Starters
