#pragma once
// What an entity's parts are: components (data components, timers) have a slot id in the
// entity's Components; data components are marked as such.
#include <cstdint>

namespace Halcyra {

class IComponent {
public:
    virtual ~IComponent() = default;
    // The component's slot in an entity's Components: 0 up to the slot count, exclusive.
    virtual int32_t Id() const = 0;
};

// Marks data components.
class IDataComponent : public virtual IComponent {};

}  // namespace Halcyra
