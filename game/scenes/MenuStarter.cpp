#include "game/scenes/MenuStarter.h"

namespace Boltwick::Starters {

const std::vector<Registration>& MenuStarter::DataList() {
    static const std::vector<Registration> list;
    return list;
}

const std::vector<Registration>& MenuStarter::ManagersList() {
    static const std::vector<Registration> list;
    return list;
}

const std::vector<Registration>& MenuStarter::SystemsList() {
    static const std::vector<Registration> list;
    return list;
}

void MenuStarter::InitData() {
    Starter::InitData();
    RegisterAll(*Core, DataList());
}

void MenuStarter::InitManagers() {
    // The framework's managers first; the scene's own come after them.
    Starter::InitManagers();
    RegisterAll(*Core, ManagersList());
}

void MenuStarter::InitSystems() {
    Starter::InitSystems();
    RegisterAll(*Core, SystemsList());
}

}  // namespace Boltwick::Starters
