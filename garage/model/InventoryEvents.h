#pragma once
// The inventory's global events, sent by tuning when its items are bought, sold, fitted and taken
// off.
#include <cstdint>
#include <memory>

#include "garage/model/IItem.h"

namespace Boltwick::Inventory {

// The player got this item (the owned item's instance id).
struct AddItemEvent {
    std::int32_t InstanceId = 0;
    std::shared_ptr<IItem> Value;
};

// The item left the inventory.
struct RemoveItemEvent {
    std::int32_t CarInstanceId = 0;
    std::int32_t InstanceId = 0;
    std::shared_ptr<IItem> Value;
};

// The item was fitted to that car.
struct EquipItemEvent {
    std::shared_ptr<IItem> Value;
    std::int32_t ItemInstanceId = 0;
    std::int32_t CarInstanceId = 0;
};

// The item was taken off that car; WithoutUnmounting leaves the car's parts untouched.
struct UnequipItemEvent {
    std::shared_ptr<IItem> Value;
    std::int32_t ItemInstanceId = 0;
    std::int32_t CarInstanceId = 0;
    bool WithoutUnmounting = false;
};

}  // namespace Boltwick::Inventory
