#pragma once
// Something the shop sells for soft money (Price) or hard money (PremiumPrice).
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Sprite.h"
#include "garage/model/IOwnable.h"

namespace Boltwick::Economic {

class IBuyable : public virtual Data::IOwnable {
public:
    virtual const std::string& ProductName() const = 0;
    virtual const std::string& ProductDescription() const = 0;
    virtual Engine::Ref<Engine::Sprite> ProductIcon() const = 0;
    virtual std::int32_t Price() const = 0;
    virtual std::int32_t PremiumPrice() const = 0;
    virtual bool IsNotBuyable() const = 0;
};

}  // namespace Boltwick::Economic
