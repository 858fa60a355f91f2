#pragma once
// Distances of a rectangle from the edges of its parent.
namespace Engine {
class RectTransform;
}

namespace Halcyra::Extensions {

class RectTransformExtensions {
public:
    // Left and bottom move the lower offset corner; right and top the upper one, negated. A null
    // rectangle does nothing.
    static void SetLeft(Engine::RectTransform* rect, float value);
    static void SetRight(Engine::RectTransform* rect, float value);
    static void SetTop(Engine::RectTransform* rect, float value);
    static void SetBottom(Engine::RectTransform* rect, float value);
    // Anchors over the whole parent, every edge at 0.
    static void Stretch(Engine::RectTransform* rect);
};

}  // namespace Halcyra::Extensions
