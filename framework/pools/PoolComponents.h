#pragma once
// The scene's pool of data components, registered in the Core by the scene starter and used
// through ComponentsTool. It fills as data components are given back.
#include "framework/pools/ComplexPool.h"

namespace Halcyra::Pools {

class PoolComponents : public ComplexPool {
public:
    PoolComponents() = default;
};

}  // namespace Halcyra::Pools
