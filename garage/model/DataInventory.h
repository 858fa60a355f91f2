#pragma once
// The tuning items the player holds but has not fitted to a car, in the menu scene's Core. The
// inventory systems keep Items and its ids in the local save.
#include <memory>
#include <vector>

#include "framework/entities/DataComponent.h"
#include "garage/model/IItem.h"

namespace Boltwick::Inventory {

class DataInventory final : public Components::DataComponent<DataInventory> {
public:
    using ItemList = std::vector<std::shared_ptr<IItem>>;

    // The item catalogue the scene's inventory wrapper hands over.
    ItemList All;
    // Each at most once when added through the item events; a saved id the catalogue lacks is
    // an empty place.
    ItemList Items;
};

}  // namespace Boltwick::Inventory
