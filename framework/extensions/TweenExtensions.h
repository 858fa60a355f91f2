#pragma once
// One-call animations on the engine's tweens: moves, rotations, scales, fades, shakes and a
// slider's value. Each returns the tween's handle, for chaining a delay, loops, unscaled time or
// an on-complete; an empty handle when the target is null or destroyed (then nothing is
// cancelled and nothing starts). Moves, the image fade and the slider first cancel every tween
// on the target's scene object, whoever started it; rotations, scales, the canvas-group fade and
// the shakes run beside what is already running. Times are in seconds. Main thread.
#include "engine/base/Math.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Image;
class Slider;
class Transform;
}  // namespace Engine

namespace Halcyra::Extensions {

class TweenExtensions {
public:
    // World position to position.
    static Engine::Tween TweenMove(Engine::Transform* transform, Engine::Vector3 position, float time = 0.3f,
                                   Engine::Ease easeType = Engine::Ease::OutExpo);
    // World position to targetTransform's, read again at every update. A missing targetTransform
    // gives an empty handle.
    static Engine::Tween TweenMove(Engine::Transform* transform, Engine::Transform* targetTransform,
                                   float time = 0.3f, Engine::Ease easeType = Engine::Ease::OutExpo);
    // Along the quadratic curve from the start through the pull of middlePosition to
    // targetPosition: with the eased fraction v, lerp(lerp(start, middle, v), lerp(middle, target, v), v).
    static Engine::Tween TweenMoveByParabola(Engine::Transform* transform, Engine::Vector3 targetPosition,
                                             Engine::Vector3 middlePosition, float time = 0.3f,
                                             Engine::Ease easeType = Engine::Ease::OutExpo);
    // The same with middle = the half-way point raised by heightKoef along world up; the path
    // peaks heightKoef / 2 above the straight line.
    static Engine::Tween TweenMoveByParabola(Engine::Transform* transform, Engine::Vector3 targetPosition,
                                             float heightKoef = 3.0f, float time = 0.3f,
                                             Engine::Ease easeType = Engine::Ease::OutExpo);
    static Engine::Tween TweenMoveLocal(Engine::Transform* transform, Engine::Vector3 position,
                                        float time = 0.3f, Engine::Ease easeType = Engine::Ease::OutExpo);
    static Engine::Tween TweenMoveLocalX(Engine::Transform* transform, float newX, float time = 0.3f,
                                         Engine::Ease easeType = Engine::Ease::OutExpo);
    // From from to newX. time has no default: (transform, a, b) already means (newX, time).
    static Engine::Tween TweenMoveLocalX(Engine::Transform* transform, float from, float newX, float time,
                                         Engine::Ease easeType = Engine::Ease::OutExpo);
    // World y.
    static Engine::Tween TweenMoveY(Engine::Transform* transform, float newY, float time = 0.3f,
                                    Engine::Ease easeType = Engine::Ease::OutExpo);
    static Engine::Tween TweenMoveLocalY(Engine::Transform* transform, float newY, float time = 0.3f,
                                         Engine::Ease easeType = Engine::Ease::OutExpo);
    static Engine::Tween TweenMoveLocalZ(Engine::Transform* transform, float newZ, float time = 0.3f,
                                         Engine::Ease easeType = Engine::Ease::OutExpo);

    // World rotation to the Euler angles newRotation.
    static Engine::Tween TweenRotate(Engine::Transform* transform, Engine::Vector3 newRotation,
                                     float time = 0.3f, Engine::Ease easeType = Engine::Ease::OutExpo);
    static Engine::Tween TweenRotateX(Engine::Transform* transform, float newX, float time = 0.3f,
                                      Engine::Ease easeType = Engine::Ease::OutExpo);
    static Engine::Tween TweenRotateLocal(Engine::Transform* transform, Engine::Vector3 newRotation,
                                          float time = 0.3f, Engine::Ease easeType = Engine::Ease::OutExpo);
    // Local scale.
    static Engine::Tween TweenScale(Engine::Transform* transform, Engine::Vector3 newScale, float time = 0.3f,
                                    Engine::Ease easeType = Engine::Ease::OutExpo);
    static Engine::Tween TweenScale(Engine::Transform* transform, Engine::Vector3 fromScale,
                                    Engine::Vector3 newScale, float time = 0.3f,
                                    Engine::Ease easeType = Engine::Ease::OutExpo);

    // The group's alpha from its current value.
    static Engine::Tween TweenAlpha(Engine::CanvasGroup* canvasGroup, float newAlpha, float time = 0.3f,
                                    Engine::Ease easeType = Engine::Ease::Linear);
    // The image colour's alpha from its current value; red, green and blue stay as they are.
    static Engine::Tween TweenAlpha(Engine::Image* image, float newAlpha, float time = 0.3f,
                                    Engine::Ease easeType = Engine::Ease::Linear);

    // Swings about a random local axis (x, y, z each drawn in [0, 1], in that order) by amplitude
    // degrees with the shake easing, loopsCount times, back at the start pose after each loop.
    static Engine::Tween TweenShake(Engine::Transform* transform, float amplitude = 0.2f,
                                    float duration = 0.42f, int loopsCount = 1);
    // The same about the local forward axis by an angle drawn in [-0.1 - amplitude, amplitude + 0.1].
    static Engine::Tween TweenShakeZ(Engine::Transform* transform, float amplitude = 0.2f,
                                     float duration = 0.42f, int loopsCount = 1);

    // The slider's value from its current value (clamped by the slider at every write).
    static Engine::Tween SetValueSmooth(Engine::Slider* slider, float value, float time = 0.35f,
                                        Engine::Ease easeType = Engine::Ease::OutBack);
};

}  // namespace Halcyra::Extensions
