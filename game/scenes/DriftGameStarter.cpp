#include "game/scenes/DriftGameStarter.h"

namespace Boltwick::Starters {

const std::vector<Registration>& DriftGameStarter::DataList() {
    static const std::vector<Registration> list;
    return list;
}

const std::vector<Registration>& DriftGameStarter::ManagersList() {
    static const std::vector<Registration> list;
    return list;
}

const std::vector<Registration>& DriftGameStarter::SystemsList() {
    static const std::vector<Registration> list;
    return list;
}

void DriftGameStarter::InitData() {
    Starter::InitData();
    RegisterAll(*Core, DataList());
}

void DriftGameStarter::InitManagers() {
    // The framework's managers first; the scene's own come after them.
    Starter::InitManagers();
    RegisterAll(*Core, ManagersList());
}

void DriftGameStarter::InitSystems() {
    Starter::InitSystems();
    RegisterAll(*Core, SystemsList());
}

}  // namespace Boltwick::Starters
