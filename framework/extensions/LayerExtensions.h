#pragma once
// Layer masks (bit n stands for layer n, as in Engine::Physics) to layer numbers.
#include <cstdint>

namespace Halcyra::Extensions {

class LayerExtensions {
public:
    // 0 for an empty mask; else log2 of the mask read as an unsigned number, in single precision,
    // truncated: the index of the bit for a mask with one bit set.
    static int32_t GetLayerNumber(uint32_t mask);
};

}  // namespace Halcyra::Extensions
