#pragma once
// Tweens of UI properties, on the tween module's generic property tween.
#include "engine/base/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {

class RectTransform;

// Moves rect's anchored position from where it is when the tween starts to `to`. The target is
// rect's object (Tween::Cancel on it stops the tween); a null rect logs an error and gives an
// empty handle.
Tween TweenAnchoredPosition(RectTransform* rect, Vector2 to, float seconds);

}  // namespace Engine
