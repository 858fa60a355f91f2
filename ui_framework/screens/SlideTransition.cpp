/*
 * Tweens a rectangle between its resting place and a spot just beyond one screen edge. Init must
 * run first, while the rectangle is at rest, because it records that position and the screen
 * corners; EndPosition turns them into the off-screen spot and Play moves between the two. Without
 * a rectangle Play only runs the callback.
 */
#include "ui_framework/screens/SlideTransition.h"

#include <utility>

#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "ui_framework/layers/AUIManager.h"

namespace Halcyra::UI {

using Engine::Vector2;

void SlideTransition::Awake() { Init(transform()); }

void SlideTransition::Init(Engine::Transform* transform) {
    // Stored ahead of the canvas check, so Play and Cancel have their object even when the corners
    // cannot be measured yet.
    target_ = transform;
    rect_ = dynamic_cast<Engine::RectTransform*>(transform);
    Engine::Canvas* canvas = AUIManagerBase::UICanvas();
    Engine::RectTransform* rect = rect_.Get();
    if (canvas == nullptr || rect == nullptr) return;
    _defaultPosition = rect->AnchoredPosition();
    const Engine::Camera* camera = canvas->WorldCamera();
    const Vector2 screen(static_cast<float>(Engine::Application::ScreenWidth()),
                         static_cast<float>(Engine::Application::ScreenHeight()));
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, screen, camera, topRightCoord);
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, Vector2(0, 0), camera, bottomLeftCoord);
}

Vector2 SlideTransition::EndPosition() const {
    Engine::RectTransform* rect = rect_.Get();
    if (rect == nullptr) return _defaultPosition;
    const Vector2 size = rect->SizeDelta();
    const Vector2 pivot = rect->Pivot();
    // The corner is relative to the rectangle's own pivot, so adding the resting position leads
    // back to anchored coordinates. With width 400 and pivot 0.5 the x shift is 400 * 0.5 - 400 =
    // -200, which puts the right edge on the screen's left edge.
    if (direction == Direction::Left || direction == Direction::Bottom)
        return bottomLeftCoord + _defaultPosition +
               Vector2(size.x * pivot.x - size.x, size.y * pivot.y - size.y);
    return topRightCoord + _defaultPosition + Vector2(size.x * pivot.x, size.y * pivot.y);
}

void SlideTransition::Play(Engine::Transform* transform, std::function<void()> callback) {
    (void)transform;
    Engine::RectTransform* rect = rect_.Get();
    if (rect == nullptr) {
        // Nothing to move: the screen still has to learn that its animation is over.
        if (callback) callback();
        return;
    }
    // A slide still running would fight the new one over the same position.
    Engine::Tween::Cancel(rect->gameObject());
    const Vector2 current = rect->AnchoredPosition();
    const Vector2 end = EndPosition();
    // Only the axis of the direction leaves the screen; the other keeps its current coordinate.
    Vector2 outside = (direction == Direction::Left || direction == Direction::Right) ? Vector2(end.x, current.y)
                                                                                       : Vector2(current.x, end.y);
    const Vector2 from = invert ? _defaultPosition : outside;
    const Vector2 to = invert ? outside : _defaultPosition;
    Engine::TweenAnchoredPosition(rect, to, duration)
        .SetFrom(from)
        .SetDelay(delay)
        .SetEase(easeType)
        .SetUnscaledTime(true)
        .SetOnComplete([callback = std::move(callback)] {
            if (callback) callback();
        });
}

void SlideTransition::Cancel() {
    if (auto* t = target_.Get()) Engine::Tween::Cancel(t->gameObject());
}

}  // namespace Halcyra::UI
