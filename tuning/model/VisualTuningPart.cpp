/*
 * Constructs a visual part by handing each value to the base that keeps it and storing the type,
 * default object, per-car nodes and bonuses itself.
 */
#include "tuning/model/VisualTuningPart.h"

#include <utility>

namespace Boltwick::Tuning {

// Openable gets false first whatever isOpenByDefault says, so a part that is open by default still
// starts closed, unlike a TuningStep. The by-value strings, icon and node list are each moved
// once.
VisualTuningPart::VisualTuningPart(std::int32_t id, std::string name, std::string description,
                                   float maxSpeedBonus, float accelerationBonus, float controlsBonus,
                                   Engine::Ref<Engine::Sprite> icon, bool isOwned, std::int32_t price,
                                   std::int32_t premiumPrice, bool isNotBuyable, bool isOpenByDefault,
                                   float duration, TuningType type, Halcyra::Enums::ObjectsId defaultObjectId,
                                   Nodes individualCarParts)
    : CatalogueItem(id, std::move(name), std::move(description), std::move(icon), price, premiumPrice,
                    isNotBuyable),
      Ownable(isOwned),
      Openable(false, isOpenByDefault),
      Choosable(false),
      DelayItem(duration),
      _type(type),
      _defaultObjectId(defaultObjectId),
      _individualCarParts(std::move(individualCarParts)),
      _maxSpeedBonus(maxSpeedBonus),
      _accelerationBonus(accelerationBonus),
      _controlsBonus(controlsBonus) {}

}  // namespace Boltwick::Tuning
