/*
 * Gathers tuning items into the wrapper's list and gives each new DataInventory its own copy of
 * that list, sharing the items themselves.
 */
#include "garage/DataInventoryWrapper.h"

namespace Boltwick::Inventory {

void DataInventoryWrapper::Validate(const Containers* containers) {
    if (containers == nullptr || !all.empty()) return;
    for (const auto& container : *containers) {
        if (container == nullptr) continue;
        for (const auto& step : container->Steps()) {
            if (step == nullptr) continue;
            // Items go in unfiltered: one that appears in two steps is listed twice.
            for (const auto& tuning : step->Tuning()) all.push_back(tuning);
        }
    }
}

std::shared_ptr<DataInventory> DataInventoryWrapper::GetData() {
    auto data = std::make_shared<DataInventory>();
    data->All.assign(all.begin(), all.end());
    return data;
}

}  // namespace Boltwick::Inventory
