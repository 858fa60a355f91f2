/*
 * Abstract faces through which code reads and changes garage data without knowing the class that
 * stores it. A garage and an equipment item both take the card, shop, ownership and unlock faces
 * by virtual inheritance, so one object can be handed to code that knows just one of them. A group
 * ties equipment items to one kind and holds two further pointers, the current and the next item,
 * set independently of each other through this face.
 */
#pragma once
// The faces of the garage catalogue: a garage with its places and equipment levels, an equipment
// item, and an editor-set group of equipment of one kind.
#include <cstdint>
#include <memory>
#include <vector>

#include "garage/model/GarageIds.h"
#include "garage/model/IBuyable.h"
#include "garage/model/IItem.h"
#include "garage/model/IOwnable.h"

namespace Boltwick::Garage {

// IBuyable already derives from IOwnable, so without virtual inheritance a garage would hold two
// IOwnable bases and converting it to one would be ambiguous.
class IGarage : public virtual Inventory::IItem,
                public virtual Economic::IBuyable,
                public virtual Data::IOwnable,
                public virtual Data::IOpenable {
public:
    // Build index of the garage's scene.
    virtual std::uint16_t SceneId() const = 0;
    virtual std::int32_t EquipmentSlotsCount() const = 0;
    virtual std::int32_t EmployersSlotsCount() const = 0;
    virtual std::int32_t CarSlotsCount() const = 0;
    // The four levels have setters, unlike the slot counts above, which this face can just read.
    virtual std::int32_t LiftersLevel() const = 0;
    virtual void SetLiftersLevel(std::int32_t value) = 0;
    virtual std::int32_t WorkbrenchesLevel() const = 0;
    virtual void SetWorkbrenchesLevel(std::int32_t value) = 0;
    virtual std::int32_t ComputersLevel() const = 0;
    virtual void SetComputersLevel(std::int32_t value) = 0;
    virtual std::int32_t CamerasLevel() const = 0;
    virtual void SetCamerasLevel(std::int32_t value) = 0;
};

class IGarageEquipment : public virtual Inventory::IItem,
                         public virtual Economic::IBuyable,
                         public virtual Data::IOwnable,
                         public virtual Data::IOpenable {
public:
    virtual GarageEquipmentType Type() const = 0;
    // The item's level within its kind.
    virtual std::int32_t EquipmentLevel() const = 0;
    virtual bool AllowSuspensionBreaksTuning() const = 0;
    virtual bool AllowEngineTransmissionTuning() const = 0;
    virtual float SuspensionBreaksTuningSpeedBonus() const = 0;
    virtual float VideoEditingSpeedBonus() const = 0;
    virtual float VideoShootingSpeedBonus() const = 0;
    virtual float EngineTransmissionTuningSpeedBonus() const = 0;
    virtual float SubscribersPerRaceBonus() const = 0;
};

class IGarageEquipmentGroup {
public:
    virtual ~IGarageEquipmentGroup() = default;
    virtual GarageEquipmentType Type() const = 0;
    // Returned by value: adding to or erasing from the vector leaves the group as it was, while
    // the items in it are shared.
    virtual std::vector<std::shared_ptr<IGarageEquipment>> Equipments() const = 0;
    virtual std::shared_ptr<IGarageEquipment> CurrentEquipment() const = 0;
    virtual void SetCurrentEquipment(std::shared_ptr<IGarageEquipment> value) = 0;
    virtual std::shared_ptr<IGarageEquipment> NextEquipment() const = 0;
    virtual void SetNextEquipment(std::shared_ptr<IGarageEquipment> value) = 0;
};

}  // namespace Boltwick::Garage
