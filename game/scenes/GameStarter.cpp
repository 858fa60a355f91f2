#include "game/scenes/GameStarter.h"

namespace Boltwick::Starters {

const std::vector<Registration>& GameStarter::DataList() {
    static const std::vector<Registration> list;
    return list;
}

const std::vector<Registration>& GameStarter::ManagersList() {
    static const std::vector<Registration> list;
    return list;
}

const std::vector<Registration>& GameStarter::SystemsList() {
    static const std::vector<Registration> list;
    return list;
}

void GameStarter::InitData() {
    Starter::InitData();
    RegisterAll(*Core, DataList());
}

void GameStarter::InitManagers() {
    // The framework's managers first; the scene's own come after them.
    Starter::InitManagers();
    RegisterAll(*Core, ManagersList());
}

void GameStarter::InitSystems() {
    Starter::InitSystems();
    RegisterAll(*Core, SystemsList());
}

}  // namespace Boltwick::Starters
