/*
 * Numbers the effects so that a spawn node and a Spawn call can name the same one; explicit values
 * survive reordering of the entries.
 */
#pragma once
// Ids of the pooled visual effects.
#include <cstdint>

namespace Halcyra::Enums {

enum class EffectsId : std::int32_t {
    None = 0,
    ButtonHighlight = 1,
    EquipmentHighlight = 2,
    SimpleItemWidgetHighlight = 3,
    JoystickHighlight = 4,
    EquipmentButtonHighlight = 5,
    TuningGroupHighlight = 6,
    WideButtonHighlight = 7,
    SuperWideButtonHighlight = 8,
    WorldObjectHiglight = 9,
    GameVideoHighlight = 10,
    LoadingEffect = 11,
};

}  // namespace Halcyra::Enums
