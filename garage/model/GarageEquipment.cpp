/*
 * Splits one set of catalogue values between the parts of an equipment item. Name, icon, prices
 * and the buying flag go to CatalogueItem, the owned flag to Ownable and the open state to
 * Openable, while kind, level, permissions and bonuses stay in the item's own fields.
 */
#include "garage/model/GarageEquipment.h"

#include <utility>

namespace Boltwick::Garage {

// The five float bonuses stand side by side and come in another order than the fields, so swapped
// arguments still compile: match them by name. Strings and icon are moved into CatalogueItem and
// must not be read afterwards.
GarageEquipment::GarageEquipment(std::uint16_t id, std::string name, std::string description,
                                 Engine::Ref<Engine::Sprite> icon, bool isOwned, std::int32_t price,
                                 std::int32_t premiumPrice, bool isNotBuyable, bool isOpenByDefault,
                                 GarageEquipmentType type, std::int32_t level,
                                 bool allowSuspensionBreaksTuning, bool allowEngineTransmissionTuning,
                                 float suspensionBreaksTuningSpeedBonus,
                                 float engineTransmissionTuningSpeedBonus, float subscribersPerRaceBonus,
                                 float videoEditingSpeedBonus, float videoShootingSpeedBonus)
    : CatalogueItem(id, std::move(name), std::move(description), std::move(icon), price, premiumPrice,
                    isNotBuyable),
      Ownable(isOwned),
      Openable(isOpenByDefault, isOpenByDefault),
      _type(type),
      _equipmentLevel(level),
      _allowSuspensionBreaksTuning(allowSuspensionBreaksTuning),
      _allowEngineTransmissionTuning(allowEngineTransmissionTuning),
      _suspensionBreaksTuningSpeedBonus(suspensionBreaksTuningSpeedBonus),
      _videoEditingSpeedBonus(videoEditingSpeedBonus),
      _videoShootingSpeedBonus(videoShootingSpeedBonus),
      _engineTransmissionTuningSpeedBonus(engineTransmissionTuningSpeedBonus),
      _subscribersPerRaceBonus(subscribersPerRaceBonus) {}

}  // namespace Boltwick::Garage
