/*
 * Carries the current garage from one menu scene to the next by its id in the local save. Waking
 * looks the id up in the catalogue, ending writes it back, and without a save record neither
 * changes anything.
 */
#include "garage/GarageSaveLoadSystem.h"

#include "garage/SystemData.h"
#include "shell/LocalStorage.h"

namespace Boltwick::Garage::Systems {

void GarageSaveLoadSystem::OnAwake() {
    _dataGarage = FetchFromCore<DataGarage>();
    _dataGarages = FetchFromCore<DataGarages>();
    _dataGarageEquipment = FetchFromCore<DataGarageEquipment>();
    const auto& gameData = Save::LocalStorage::GameData();
    if (gameData == nullptr || _dataGarage == nullptr || _dataGarages == nullptr || !_dataGarages->Values ||
        _dataGarages->Values->empty())
        return;
    for (const auto& garage : *_dataGarages->Values) {
        if (garage != nullptr && garage->Id() == gameData->GarageId) {
            // The catalogue's own object becomes current, not a copy, and no show event is sent
            // from here.
            _dataGarage->Value = garage;
            return;
        }
    }
}

void GarageSaveLoadSystem::Dispose() {
    SystemBase::Dispose();
    const auto& gameData = Save::LocalStorage::GameData();
    if (gameData == nullptr) return;
    gameData->GarageId =
        _dataGarage != nullptr && _dataGarage->Value != nullptr ? _dataGarage->Value->Id() : 0;
}

}  // namespace Boltwick::Garage::Systems
