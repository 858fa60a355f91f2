#pragma once
// Lookups over the item catalogue and the ids of item lists, for the inventory and its save. Main
// thread, like the Core they read.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "garage/model/IItem.h"

namespace Boltwick::Inventory {

class InventoryExtensions {
public:
    using ItemList = std::vector<std::shared_ptr<IItem>>;

    // The first element of items (by default DataInventory.All of the current Core; none without
    // one) whose Id is id, where an empty place counts as the missing id 65000 and gives null;
    // null when none matches.
    static std::shared_ptr<IItem> GetItemWithThisId(std::int32_t id, const ItemList* items = nullptr);
    // None for no ids; else, position by position, the item of that id or an empty place.
    static std::optional<ItemList> GetItemsWithThisIds(const std::vector<std::int32_t>* ids,
                                                       const ItemList* allItems = nullptr);
    // The Id of each item in order, 0 for an empty place.
    static std::vector<std::int32_t> GetItemsId(const ItemList& items);
    static std::vector<std::int32_t> GetItemsIds(const ItemList& items);
};

}  // namespace Boltwick::Inventory
