/*
 * Builds a catalogue step by passing its ownership, open state and duration to the bases and
 * moving its parts list into place.
 */
#include "tuning/model/TuningStep.h"

#include <utility>

namespace Boltwick::Tuning {

// isOpenByDefault fills both Openable arguments, so such a step starts open, unlike a
// StatsTuningPart.
TuningStep::TuningStep(std::uint16_t id, std::string name, TuningType type, Engine::Ref<Engine::Sprite> icon,
                       bool isOpenByDefault, float duration, Parts tuning, bool isMultiCompletable,
                       bool isOrderDepended, bool isOwned)
    : Ownable(isOwned),
      Openable(isOpenByDefault, isOpenByDefault),
      DelayItem(duration),
      _id(id),
      _name(std::move(name)),
      _type(type),
      _icon(std::move(icon)),
      _tuning(std::move(tuning)),
      _isOrderDepended(isOrderDepended),
      _isMultiCompletable(isMultiCompletable) {}

}  // namespace Boltwick::Tuning
