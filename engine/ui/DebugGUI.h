#pragma once
// The immediate-mode debug overlay (labels and textures drawn in screen rectangles each frame).
// Calls are accepted from any frame callback and draw nothing headless.
#include <string>

#include "engine/base/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class DebugGUI {
public:
    // A text in a screen rectangle (pixels from the top left, as overlays measure).
    static void Label(const Rect& area, const std::string& text) {
        (void)area;
        (void)text;
    }
    // A texture asset stretched over a screen rectangle; null is accepted.
    static void DrawTexture(const Rect& area, const Object* texture) {
        (void)area;
        (void)texture;
    }
};

}  // namespace Engine
