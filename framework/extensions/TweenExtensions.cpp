/*
 * Starts engine tweens on a component's scene object and returns their handles. Each public call
 * first passes its target through LiveObject or CancelledTarget and returns an empty handle if
 * that gives null, so the code after the check can use the component directly. The curve, the
 * fades and the slider run a value tween whose callback writes each step; the rest use a
 * ready-made engine tween. Cancellation is per object, so call order matters: a scale started
 * after a move runs beside it, while a move started after a scale stops the scale.
 */
#include "framework/extensions/TweenExtensions.h"

#include "engine/core/Object.h"
#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Halcyra::Extensions {
namespace {

// The component's scene object when both are alive, else null.
Engine::SceneObject* LiveObject(const Engine::Component* component) {
    if (!Engine::IsAlive(component)) return nullptr;
    Engine::SceneObject* object = component->gameObject();
    return Engine::IsAlive(object) ? object : nullptr;
}

// The target's object, its running tweens cancelled; null (nothing cancelled) when it is gone.
Engine::SceneObject* CancelledTarget(const Engine::Component* component) {
    Engine::SceneObject* object = LiveObject(component);
    if (object != nullptr) Engine::Tween::Cancel(object);
    return object;
}

// Works on a copy of the handle and returns it, so callers can create, ease and return a tween in
// one expression.
Engine::Tween Eased(Engine::Tween tween, Engine::Ease ease) {
    tween.SetEase(ease);
    return tween;
}

// A quadratic Bezier curve by repeated lerp: v = 0 gives start and v = 1 gives target, while
// middle only pulls the path. With heights 0, 3 and 0 at v = 0.5, a and b are both 1.5 high, so
// the transform is at 1.5. Callers must have checked transform, since it is dereferenced at once.
Engine::Tween Parabola(Engine::Transform* transform, Engine::Vector3 start, Engine::Vector3 middle,
                       Engine::Vector3 target, float time, Engine::Ease ease) {
    Engine::SceneObject* object = transform->gameObject();
    // The callback runs only while the object lives, so its own transform may be held plainly.
    auto tween = Engine::Tween::Value(object, 0.0f, 1.0f, time, [transform, start, middle, target](float v) {
        const Engine::Vector3 a = Engine::Vector3::Lerp(start, middle, v);
        const Engine::Vector3 b = Engine::Vector3::Lerp(middle, target, v);
        transform->SetPosition(Engine::Vector3::Lerp(a, b, v));
    });
    return Eased(tween, ease);
}

}  // namespace

Engine::Tween TweenExtensions::TweenMove(Engine::Transform* transform, Engine::Vector3 position, float time,
                                         Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    return Eased(Engine::Tween::Move(transform, position, time), easeType);
}

Engine::Tween TweenExtensions::TweenMove(Engine::Transform* transform, Engine::Transform* targetTransform,
                                         float time, Engine::Ease easeType) {
    // Both ends are checked before anything is cancelled, so a missing target leaves the tweens
    // already running on transform's object untouched.
    if (!LiveObject(transform) || !LiveObject(targetTransform)) return {};
    CancelledTarget(transform);
    return Eased(Engine::Tween::MoveTo(transform, targetTransform, time), easeType);
}

Engine::Tween TweenExtensions::TweenMoveByParabola(Engine::Transform* transform,
                                                   Engine::Vector3 targetPosition,
                                                   Engine::Vector3 middlePosition, float time,
                                                   Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    // The start point is read once, now; a delay chained on the returned handle does not make the
    // curve start from a later position.
    return Parabola(transform, transform->Position(), middlePosition, targetPosition, time, easeType);
}

Engine::Tween TweenExtensions::TweenMoveByParabola(Engine::Transform* transform,
                                                   Engine::Vector3 targetPosition, float heightKoef,
                                                   float time, Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    const Engine::Vector3 start = transform->Position();
    // From (0, 0, 0) to (4, 0, 0) with heightKoef 3 the middle is (2, 3, 0), and the curve passes
    // (2, 1.5, 0) at v = 0.5. A negative heightKoef bends the path downwards.
    const Engine::Vector3 middle =
        start + (targetPosition - start) / 2.0f + Engine::Vector3::Up() * heightKoef;
    return Parabola(transform, start, middle, targetPosition, time, easeType);
}

Engine::Tween TweenExtensions::TweenMoveLocal(Engine::Transform* transform, Engine::Vector3 position,
                                              float time, Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    return Eased(Engine::Tween::MoveLocal(transform, position, time), easeType);
}

Engine::Tween TweenExtensions::TweenMoveLocalX(Engine::Transform* transform, float newX, float time,
                                               Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    return Eased(Engine::Tween::MoveLocalX(transform, newX, time), easeType);
}

Engine::Tween TweenExtensions::TweenMoveLocalX(Engine::Transform* transform, float from, float newX,
                                               float time, Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    auto tween = Engine::Tween::MoveLocalX(transform, newX, time);
    // Overrides the starting value, so the path does not depend on where the transform stands at
    // the call.
    tween.SetFrom(from);
    return Eased(tween, easeType);
}

Engine::Tween TweenExtensions::TweenMoveY(Engine::Transform* transform, float newY, float time,
                                          Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    return Eased(Engine::Tween::MoveY(transform, newY, time), easeType);
}

Engine::Tween TweenExtensions::TweenMoveLocalY(Engine::Transform* transform, float newY, float time,
                                               Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    return Eased(Engine::Tween::MoveLocalY(transform, newY, time), easeType);
}

Engine::Tween TweenExtensions::TweenMoveLocalZ(Engine::Transform* transform, float newZ, float time,
                                               Engine::Ease easeType) {
    if (!CancelledTarget(transform)) return {};
    return Eased(Engine::Tween::MoveLocalZ(transform, newZ, time), easeType);
}

Engine::Tween TweenExtensions::TweenRotate(Engine::Transform* transform, Engine::Vector3 newRotation,
                                           float time, Engine::Ease easeType) {
    // This uses LiveObject, not CancelledTarget: a second rotation started before the first ends
    // leaves both running on the same transform, so a caller that wants to replace one must cancel
    // it itself.
    if (!LiveObject(transform)) return {};
    return Eased(Engine::Tween::Rotate(transform, newRotation, time), easeType);
}

Engine::Tween TweenExtensions::TweenRotateX(Engine::Transform* transform, float newX, float time,
                                            Engine::Ease easeType) {
    if (!LiveObject(transform)) return {};
    return Eased(Engine::Tween::RotateX(transform, newX, time), easeType);
}

Engine::Tween TweenExtensions::TweenRotateLocal(Engine::Transform* transform, Engine::Vector3 newRotation,
                                                float time, Engine::Ease easeType) {
    if (!LiveObject(transform)) return {};
    return Eased(Engine::Tween::RotateLocal(transform, newRotation, time), easeType);
}

Engine::Tween TweenExtensions::TweenScale(Engine::Transform* transform, Engine::Vector3 newScale, float time,
                                          Engine::Ease easeType) {
    if (!LiveObject(transform)) return {};
    return Eased(Engine::Tween::Scale(transform, newScale, time), easeType);
}

Engine::Tween TweenExtensions::TweenScale(Engine::Transform* transform, Engine::Vector3 fromScale,
                                          Engine::Vector3 newScale, float time, Engine::Ease easeType) {
    if (!LiveObject(transform)) return {};
    auto tween = Engine::Tween::Scale(transform, newScale, time);
    // Tween::Scale takes only the end value, so the start is set separately.
    tween.SetFrom(fromScale);
    return Eased(tween, easeType);
}

Engine::Tween TweenExtensions::TweenAlpha(Engine::CanvasGroup* canvasGroup, float newAlpha, float time,
                                          Engine::Ease easeType) {
    Engine::SceneObject* object = LiveObject(canvasGroup);
    if (!object) return {};
    // The group may be removed before its object goes.
    Engine::Ref<Engine::CanvasGroup> group(canvasGroup);
    // Alpha() is read once, as the tween's start. The tween belongs to the scene object, so once
    // the group is removed the callback's remaining steps do nothing.
    auto tween = Engine::Tween::Value(object, canvasGroup->Alpha(), newAlpha, time, [group](float a) {
        if (group) group->SetAlpha(a);
    });
    return Eased(tween, easeType);
}

Engine::Tween TweenExtensions::TweenAlpha(Engine::Image* image, float newAlpha, float time,
                                          Engine::Ease easeType) {
    Engine::SceneObject* object = CancelledTarget(image);
    if (!object) return {};
    Engine::Ref<Engine::Image> target(image);
    auto tween = Engine::Tween::Value(object, image->GetColor().a, newAlpha, time, [target](float a) {
        if (!target) return;
        // The colour is read again at every step, so red, green and blue set by other code during
        // the fade are kept; a colour captured at the start would overwrite them.
        Engine::Color c = target->GetColor();
        c.a = a;
        target->SetColor(c);
    });
    return Eased(tween, easeType);
}

Engine::Tween TweenExtensions::TweenShake(Engine::Transform* transform, float amplitude, float duration,
                                          int loopsCount) {
    if (!LiveObject(transform)) return {};
    // One draw per statement: the order x, y, z is part of the result.
    const float x = Engine::Random::Value();
    const float y = Engine::Random::Value();
    const float z = Engine::Random::Value();
    // The axis is drawn once per call, so each loop swings about the same one.
    auto tween = Engine::Tween::RotateAroundLocal(transform, Engine::Vector3(x, y, z), amplitude, duration);
    tween.SetEase(Engine::Ease::Shake).SetLoops(loopsCount, Engine::LoopType::Restart);
    return tween;
}

Engine::Tween TweenExtensions::TweenShakeZ(Engine::Transform* transform, float amplitude, float duration,
                                           int loopsCount) {
    if (!LiveObject(transform)) return {};
    // The amplitude widens the range on both sides: 0.2 gives -0.3 to 0.3, and 0 still allows up
    // to 0.1 degrees either way. The sign picks the direction of the swing. The angle is drawn
    // once, before the tween is made, so the loops repeat it.
    const float angle = Engine::Random::Range(-0.1f - amplitude, amplitude + 0.1f);
    auto tween = Engine::Tween::RotateAroundLocal(transform, Engine::Vector3::Forward(), angle, duration);
    tween.SetEase(Engine::Ease::Shake).SetLoops(loopsCount, Engine::LoopType::Restart);
    return tween;
}

Engine::Tween TweenExtensions::SetValueSmooth(Engine::Slider* slider, float value, float time,
                                              Engine::Ease easeType) {
    Engine::SceneObject* object = CancelledTarget(slider);
    if (!object) return {};
    Engine::Ref<Engine::Slider> target(slider);
    // Starts from the slider's value at the call. The default OutBack ease runs past the target
    // before settling: going from 0 to 0.5, v exceeds 0.5 for a while, but with the target at the
    // slider's maximum the clamp hides that overshoot.
    auto tween = Engine::Tween::Value(object, slider->Value(), value, time, [target](float v) {
        if (target) target->SetValue(v);
    });
    return Eased(tween, easeType);
}

}  // namespace Halcyra::Extensions
