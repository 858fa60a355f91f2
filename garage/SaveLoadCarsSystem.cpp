/*
 * Moves the set of opened cars between the local save and the shared DataCars component. OnAwake
 * turns saved ids into a lock state on each car and entries in Opened; Dispose turns Opened back
 * into ids.
 */
#include "garage/SaveLoadCarsSystem.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "garage/SystemData.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Garage::Systems {

void SaveLoadCarsSystem::OnAwake() {
    _dataCars = FetchFromCore<DataCars>();
    if (_dataCars == nullptr || !_dataCars->All) return;
    const auto& gameData = Save::LocalStorage::GameData();
    const std::vector<std::int32_t>* saved = gameData != nullptr ? &gameData->OpenedCars : nullptr;
    const bool useSaved = saved != nullptr && !saved->empty();
    for (const auto& car : *_dataCars->All) {
        if (car == nullptr) continue;
        const bool open = useSaved ? std::find(saved->begin(), saved->end(), car->Id()) != saved->end()
                                   : car->IsOpenByDefault();
        if (open) {
            // Opened is appended to, not cleared, so cars already in it stay.
            _dataCars->Opened.push_back(car);
            car->Unlock();
        } else {
            car->Lock();
        }
    }
}

void SaveLoadCarsSystem::Dispose() {
    SystemBase::Dispose();
    const auto& gameData = Save::LocalStorage::GameData();
    if (gameData == nullptr || _dataCars == nullptr) return;
    // Starts from the saved ids so that none is dropped: saved 3, 5 and opened 5, 7 give 3, 5, 7.
    std::vector<std::int32_t> ids = gameData->OpenedCars;
    for (const auto& car : _dataCars->Opened)
        if (car != nullptr && std::find(ids.begin(), ids.end(), car->Id()) == ids.end())
            ids.push_back(car->Id());
    gameData->OpenedCars = std::move(ids);
}

}  // namespace Boltwick::Garage::Systems
