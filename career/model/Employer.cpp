/*
 * Builds an employee from catalogue values, handing the general product fields to CatalogueItem,
 * the ownership flag to Ownable and keeping the staff-specific ones itself.
 */
#include "career/model/Employer.h"

#include <utility>

namespace Boltwick::Career {

// The five tuning bonuses are neighbouring floats, so swapped arguments compile silently: keep
// engine, transmission, suspension, breaks, body. The subscribers bonus and character id come
// early in the parameters but are initialised last, following the order of the fields in the
// class.
Employer::Employer(std::int32_t id, float subscribersBonus, Halcyra::Enums::ObjectsId characterId,
                   std::string name, std::string description, EmployerSpecialization specialization,
                   Engine::Ref<Engine::Sprite> icon, bool isOwned, std::int32_t price,
                   std::int32_t premiumPrice, bool isNotBuyable, float engineTuningSpeedBonus,
                   float transmissionTuningSpeedBonus, float suspensionTuningSpeedBonus,
                   float breaksTuningSpeedBonus, float bodyTuningSpeedBonus, std::int32_t dailyRevenueBonus)
    : CatalogueItem(id, std::move(name), std::move(description), std::move(icon), price, premiumPrice,
                    isNotBuyable),
      Ownable(isOwned),
      _specialization(specialization),
      _engineTuningSpeedBonus(engineTuningSpeedBonus),
      _transmissionTuningSpeedBonus(transmissionTuningSpeedBonus),
      _suspensionTuningSpeedBonus(suspensionTuningSpeedBonus),
      _breaksTuningSpeedBonus(breaksTuningSpeedBonus),
      _bodyTuningSpeedBonus(bodyTuningSpeedBonus),
      _dailyRevenueBonus(dailyRevenueBonus),
      _characterId(characterId),
      _subscribersBonus(subscribersBonus) {}

}  // namespace Boltwick::Career
