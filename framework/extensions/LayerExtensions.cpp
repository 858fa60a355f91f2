/*
 * Finds a layer's number from its mask by logarithm: mask 256 gives log2 8, layer 8.
 */
#include "framework/extensions/LayerExtensions.h"

#include <cmath>

#include "engine/base/Format.h"

namespace Halcyra::Extensions {

int32_t LayerExtensions::GetLayerNumber(uint32_t mask) {
    if (mask == 0) return 0;
    return Engine::TruncToInt32(std::log2(static_cast<float>(mask)));
}

}  // namespace Halcyra::Extensions
