/*
 * Turns edge distances into offset corners. Each setter changes one coordinate and reads the other
 * back, so the four can be called in turn without undoing each other.
 */
#include "ui_framework/extensions/RectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

namespace Halcyra::Extensions {

using Engine::Vector2;

void RectTransformExtensions::SetLeft(Engine::RectTransform* rect, float value) {
    if (rect) rect->SetOffsetMin(Vector2(value, rect->OffsetMin().y));
}

// Offsets grow to the right, so a gap of 10 from the right edge is stored as x = -10.
void RectTransformExtensions::SetRight(Engine::RectTransform* rect, float value) {
    if (rect) rect->SetOffsetMax(Vector2(-value, rect->OffsetMax().y));
}

void RectTransformExtensions::SetTop(Engine::RectTransform* rect, float value) {
    if (rect) rect->SetOffsetMax(Vector2(rect->OffsetMax().x, -value));
}

void RectTransformExtensions::SetBottom(Engine::RectTransform* rect, float value) {
    if (rect) rect->SetOffsetMin(Vector2(rect->OffsetMin().x, value));
}

// The anchors alone keep any old offsets, so all four edges are then zeroed.
void RectTransformExtensions::Stretch(Engine::RectTransform* rect) {
    if (!rect) return;
    rect->SetAnchorMin(Vector2(0, 0));
    rect->SetAnchorMax(Vector2(1, 1));
    SetLeft(rect, 0);
    SetRight(rect, 0);
    SetTop(rect, 0);
    SetBottom(rect, 0);
}

}  // namespace Halcyra::Extensions
