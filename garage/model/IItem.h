#pragma once
// The face every catalogue thing with a card shares: garages, equipment, tuning items,
// employees and game videos.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"

namespace Boltwick::Inventory {

class IItem {
public:
    virtual ~IItem() = default;
    virtual std::int32_t Id() const = 0;
    virtual const std::string& Name() const = 0;
    virtual const std::string& Description() const = 0;
    // Null when the thing has no image.
    virtual Engine::Ref<Engine::Sprite> Icon() const = 0;
};

}  // namespace Boltwick::Inventory
