/*
 * Holds the kind, level, tuning permissions and bonuses of one equipment item. The constructor
 * sets them and the class has no setter for them; GarageEquipmentExtensions reads them through the
 * IGarageEquipment getters when it scans a list. Catalogue details, ownership and open state are
 * left to the other base classes.
 */
#pragma once
// A garage equipment item of the backend catalogue, shared by reference.
#include <cstdint>
#include <string>

#include "garage/model/CatalogueItem.h"
#include "garage/model/IGarage.h"

namespace Boltwick::Garage {

class GarageEquipment final : public IGarageEquipment,
                              public Inventory::CatalogueItem,
                              public Data::Ownable,
                              public Data::Openable {
public:
    // The 16-bit id is widened into Id; the item starts open when it is open by default.
    GarageEquipment(std::uint16_t id, std::string name, std::string description,
                    Engine::Ref<Engine::Sprite> icon, bool isOwned, std::int32_t price,
                    std::int32_t premiumPrice, bool isNotBuyable, bool isOpenByDefault,
                    GarageEquipmentType type, std::int32_t level, bool allowSuspensionBreaksTuning,
                    bool allowEngineTransmissionTuning, float suspensionBreaksTuningSpeedBonus,
                    float engineTransmissionTuningSpeedBonus, float subscribersPerRaceBonus,
                    float videoEditingSpeedBonus, float videoShootingSpeedBonus);

    // IGarageEquipment
    GarageEquipmentType Type() const override { return _type; }
    // List lookups take the maximum of this over owned items of one kind, starting from 0 or 1, so
    // a level below that start changes nothing there.
    std::int32_t EquipmentLevel() const override { return _equipmentLevel; }
    bool AllowSuspensionBreaksTuning() const override { return _allowSuspensionBreaksTuning; }
    bool AllowEngineTransmissionTuning() const override { return _allowEngineTransmissionTuning; }
    // Read by two list sums: suspension and brakes, and wheels.
    float SuspensionBreaksTuningSpeedBonus() const override { return _suspensionBreaksTuningSpeedBonus; }
    float VideoEditingSpeedBonus() const override { return _videoEditingSpeedBonus; }
    float VideoShootingSpeedBonus() const override { return _videoShootingSpeedBonus; }
    // Read by two list sums: engine and transmission, and body.
    float EngineTransmissionTuningSpeedBonus() const override { return _engineTransmissionTuningSpeedBonus; }
    float SubscribersPerRaceBonus() const override { return _subscribersPerRaceBonus; }

private:
    GarageEquipmentType _type;
    std::int32_t _equipmentLevel;
    bool _allowSuspensionBreaksTuning;
    bool _allowEngineTransmissionTuning;
    // Members are initialized in declaration order; the constructor's initializer list follows it,
    // its parameters do not.
    float _suspensionBreaksTuningSpeedBonus;
    float _videoEditingSpeedBonus;
    float _videoShootingSpeedBonus;
    float _engineTransmissionTuningSpeedBonus;
    float _subscribersPerRaceBonus;
};

}  // namespace Boltwick::Garage
