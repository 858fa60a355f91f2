#pragma once
// Colour edits.
#include "engine/base/Math.h"

namespace Extensions {

class ColorExtensions {
public:
    // The colour with its alpha replaced.
    static Engine::Color SetAlpha(Engine::Color color, float alpha = 1.0f) {
        color.a = alpha;
        return color;
    }
};

}  // namespace Extensions
