#pragma once
// The player's level in a scene's Core and its global event.
#include <cstdint>

#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::Career {

class DataLevel final : public Components::DataComponent<DataLevel> {
public:
    Engine::ReactiveProperty<std::int32_t> Level{1};

    // Taken from its pool again, it starts over at level 1.
    void OnCreate() override { Level.SetValue(1); }
};

// The player gained levels (always 1 when sent).
struct LevelUpEvent {
    std::int32_t Value = 0;
};

}  // namespace Boltwick::Career
