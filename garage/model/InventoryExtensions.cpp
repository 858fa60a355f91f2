/*
 * Linear searches that turn ids into shared items, and the way back from items to ids.
 */
#include "garage/model/InventoryExtensions.h"

#include "framework/core/Core.h"
#include "garage/model/DataInventory.h"
#include "garage/model/GarageIds.h"

namespace Boltwick::Inventory {

namespace {

std::vector<std::int32_t> IdsOf(const InventoryExtensions::ItemList& items) {
    std::vector<std::int32_t> ids;
    ids.reserve(items.size());
    // An empty place still takes up a position, so the ids line up with the items: ids 7, none and
    // 9 give {7, 0, 9}.
    for (const auto& item : items) ids.push_back(item != nullptr ? item->Id() : 0);
    return ids;
}

}  // namespace

std::shared_ptr<IItem> InventoryExtensions::GetItemWithThisId(std::int32_t id, const ItemList* items) {
    if (items == nullptr) {
        const DataInventory* data = Halcyra::Core::Get<DataInventory>();
        if (data == nullptr) return nullptr;
        // Points at the catalogue's own list, so nothing is copied for a search.
        items = &data->All;
    }
    for (const auto& item : *items) {
        const std::int32_t itemId = item != nullptr ? item->Id() : Garage::MissingId;
        if (itemId == id) return item;
    }
    return nullptr;
}

std::optional<InventoryExtensions::ItemList> InventoryExtensions::GetItemsWithThisIds(
    const std::vector<std::int32_t>* ids, const ItemList* allItems) {
    if (ids == nullptr) return std::nullopt;
    ItemList items;
    items.reserve(ids->size());
    // An id without a match adds a null, so the result is as long as ids; a repeated id gives the
    // same shared item twice.
    for (const std::int32_t id : *ids) items.push_back(GetItemWithThisId(id, allItems));
    return items;
}

std::vector<std::int32_t> InventoryExtensions::GetItemsId(const ItemList& items) {
    return IdsOf(items);
}

std::vector<std::int32_t> InventoryExtensions::GetItemsIds(const ItemList& items) {
    return IdsOf(items);
}

}  // namespace Boltwick::Inventory
