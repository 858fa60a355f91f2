/*
 * Builds a stats part by handing each argument to the base that keeps it, leaving only the type
 * and the bonuses as fields of its own. DriveTypeTuning inherits this constructor, so its drive
 * type is still None when it returns.
 */
#include "tuning/model/StatsTuningPart.h"

#include <utility>

namespace Boltwick::Tuning {

// Openable gets false first, so even a part with isOpenByDefault true starts closed and only
// remembers the default. A duration of 30 gives Duration() 30, while TempDuration() and the
// elapsed time start at 0.
StatsTuningPart::StatsTuningPart(std::int32_t id, std::string name, std::string description,
                                 Engine::Ref<Engine::Sprite> icon, TuningType type, bool isOpenByDefault,
                                 bool isOwned, bool isChoosed, float duration, std::int32_t price,
                                 std::int32_t premiumPrice, bool isNotBuyable, float maxSpeedBonus,
                                 float accelerationBonus, float controlsBonus, float subscribersBonus,
                                 std::int32_t newSubscribers)
    : CatalogueItem(id, std::move(name), std::move(description), std::move(icon), price, premiumPrice,
                    isNotBuyable),
      Ownable(isOwned),
      Openable(false, isOpenByDefault),
      Choosable(isChoosed),
      DelayItem(duration),
      _type(type),
      _maxSpeedBonus(maxSpeedBonus),
      _accelerationBonus(accelerationBonus),
      _controlsBonus(controlsBonus),
      _subscribersBonus(subscribersBonus),
      _newSubscribers(newSubscribers) {}

}  // namespace Boltwick::Tuning
