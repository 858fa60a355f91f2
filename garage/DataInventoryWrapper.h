#pragma once
// The inventory's item catalogue on a scene object: adds a new DataInventory whose All is the
// editor-set tuning items.
#include <memory>
#include <vector>

#include "framework/entities/ComponentWrapper.h"
#include "garage/model/DataInventory.h"
#include "tuning/model/ITuning.h"
#include "tuning/model/ITuningStep.h"

namespace Boltwick::Inventory {

class DataInventoryWrapper : public Framework::Components::ComponentWrapper<DataInventory> {
public:
    using Containers = std::vector<std::shared_ptr<Tuning::ITuningContainer>>;

    std::vector<std::shared_ptr<Tuning::ITuning>> all;

    // What the editor ran when the wrapper was checked: an empty `all` takes every tuning item of
    // every step of every container, in their order. Whoever builds the tuning data wrapper calls
    // it with that wrapper's containers; null (no tuning data wrapper on the object) changes
    // nothing, and neither does a filled `all`.
    void Validate(const Containers* containers);

protected:
    std::shared_ptr<DataInventory> GetData() override;
};

}  // namespace Boltwick::Inventory
