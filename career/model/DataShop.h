#pragma once
// The shop's products in a scene's Core, as the scene sets them.
#include <memory>
#include <vector>

#include "framework/entities/DataComponent.h"
#include "garage/model/IBuyable.h"

namespace Boltwick::Career {

class DataShop final : public Components::DataComponent<DataShop> {
public:
    std::vector<std::shared_ptr<Economic::IBuyable>> Products;
};

}  // namespace Boltwick::Career
