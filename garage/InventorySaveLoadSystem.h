#pragma once
// The held items' ids in the local save (GameData.Items, 0 for an empty place): read when the
// menu scene wakes, written after every item event (heard after InventoryManagingSystem has
// applied it) and once more when the scene ends. Nothing without a save record.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/DataInventory.h"
#include "garage/model/InventoryEvents.h"

namespace Boltwick::Inventory::Systems {

class InventorySaveLoadSystem : public Halcyra::Managers::SystemBase,
                                public Halcyra::IAwake,
                                public Halcyra::IListen<AddItemEvent>,
                                public Halcyra::IListen<RemoveItemEvent> {
public:
    // Appends the items of the saved ids, looked up in DataInventory.All, to whatever Items holds;
    // an id the catalogue lacks appends an empty place (with a warning).
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(AddItemEvent arguments) override;
    void handleCallback(RemoveItemEvent arguments) override;
    // Saves, then stops listening.
    void Dispose() override;

private:
    void Save() const;

    std::shared_ptr<DataInventory> _dataInventory;
};

}  // namespace Boltwick::Inventory::Systems
