#include "engine/ui/UITween.h"

#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Tween TweenAnchoredPosition(RectTransform* rect, Vector2 to, float seconds) {
    if (!rect || !rect->gameObject()) {
        Log::Error("[UI] TweenAnchoredPosition: the rect transform is null");
        return {};
    }
    // The tween touches the rect only while its object lives, so the plain pointer is safe.
    return Tween::Property<Vector2>(
        rect->gameObject(), [rect] { return rect->AnchoredPosition(); },
        [rect](const Vector2& v) { rect->SetAnchoredPosition(v); }, to, seconds);
}

}  // namespace Engine
