#pragma once
// Loads the equipment catalogue and then the player's equipment from the backend on the menu
// scene's first frame.
#include <memory>

#include "engine/tasks/Task.h"
#include "framework/core/LifeCycle.h"
#include "garage/SystemData.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageEquipmentServerSyncSystem : public AwaitingSystem,
                                        public Halcyra::IAwake,
                                        public Halcyra::IStart {
public:
    void OnAwake() override;
    // The catalogue replaces All and is split into Groups; then every catalogue item is un-owned,
    // Owned is emptied and refilled in answer order (the low 16 bits of each instance id as key,
    // each item owned), an id the catalogue lacks skipped with a warning; then
    // EquipmentListUpdatedEvent. A failed request ends the chain, logged, with nothing changed by
    // its step.
    void OnStart() override;

    // Walks the catalogue from its last item to its first: an item of a kind groups already has
    // is appended to that kind's group, another starts a group of its own. Groups is not emptied
    // first, so a catalogue listed level 1 to 3 gives groups running from level 3 to 1.
    static void AddGroups(
        const DataGarageEquipment::Equipments& catalogue,
        External::CustomDictionary<GarageEquipmentType, DataGarageEquipment::Equipments>& groups);

private:
    static Engine::Task<void> Load(std::weak_ptr<GarageEquipmentServerSyncSystem> weak);

    std::shared_ptr<DataGarageEquipment> _dataGarageEquipment;
};

}  // namespace Boltwick::Garage::Systems
