#include "framework/extensions/MathExtensions.h"

#include <algorithm>
#include <limits>

namespace Halcyra::Extensions {

int32_t MathExtensions::Round(int32_t i, int32_t nearest) {
    if (nearest < 1 || nearest % 10 != 0)
        throw ArgumentOutOfRangeError("nearest", "Must round to a positive multiple of 10");
    // In 64 bits neither the sum nor nearest * 5 can overflow.
    const int64_t n = nearest;
    // Adding half of nearest before the truncating division rounds halves up: with nearest 10, 24
    // becomes 29 and gives 20, while 25 becomes 30 and gives 30.
    const int64_t rounded = (static_cast<int64_t>(i) + n * 5 / 10) / n * n;
    // Rounding up near the top can leave the int range: 2147483647 to tens is 2147483650, which is
    // clamped back.
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace Halcyra::Extensions
