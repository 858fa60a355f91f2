#pragma once
// Tweens: property and value animations advanced once per frame at the tween point
// (LoopPhase::Tween), with easings, delay, loops, unscaled time and completion.
//  - Tween: the handle, its chained settings, and the factories (transform and value tweens)
//  - Tween::Property: the generic tween of any value behind a getter and a setter, for modules
//    with properties of their own (a rect transform's anchored position, a canvas group's alpha)
//
// Timing: a tween made during a frame first advances at the next tween point, by the scaled
// delta (or the unscaled one when so set). It reads its start value at its first advance once
// its delay is over, unless a start value was set. The last advance writes the end value exactly
// and then runs on-complete; a duration of 0 completes at the first advance; endless loops never
// complete. A tween whose target object is destroyed ends silently. Main thread.
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/base/Math.h"
#include "engine/tween/Easing.h"

namespace Engine {

class Component;
class SceneObject;
class Transform;

// Restart jumps back to the start at each loop; PingPong runs there and back.
enum class LoopType { Restart, PingPong };

namespace Detail {
class TweenCore;
// On-update callbacks by the value type they take; a tween uses the one of its own type.
struct TweenUpdate {
    std::function<void()> none;
    std::function<void(float)> f;
    std::function<void(int)> i;
    std::function<void(Vector2)> v2;
    std::function<void(Vector3)> v3;
    std::function<void(Color)> c;
};
}  // namespace Detail

// A handle to one tween. Copies refer to the same tween; dropping it changes nothing. An empty
// handle (a factory given a null target) and the handle of an ended tween ignore every call.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenCore> core) : core_(std::move(core)) {}

    // Refers to a tween (which may have ended).
    explicit operator bool() const { return core_ != nullptr; }
    // Still running (not completed, cancelled or ended with its target).
    bool IsActive() const;
    // Its target object while alive; null for none.
    SceneObject* Target() const;

    // Seconds before the tween starts moving; its start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    // Linear unless set.
    Tween& SetEase(Ease ease);
    // A keyframed curve over time 0..1 instead of an easing.
    Tween& SetEase(EaseCurve curve);
    // count plays for Restart, count round trips for PingPong; count < 0 loops forever; 0 and 1
    // play once. A yoyo is SetLoops(1, LoopType::PingPong): there and back, ending at the start.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Advances by the unscaled delta, so it runs at time scale 0.
    Tween& SetUnscaledTime(bool unscaled = true);
    // The start value instead of the one read from the target. A value of another type than the
    // tween's is converted between int and float, otherwise logged and ignored.
    Tween& SetFrom(float value);
    Tween& SetFrom(int value);
    Tween& SetFrom(Vector2 value);
    Tween& SetFrom(Vector3 value);
    Tween& SetFrom(Color value);
    // Called after every write with the tween's value (or with nothing: fn()). A callable that
    // fits neither is logged and ignored.
    template <class F>
    Tween& SetOnUpdate(F fn);
    // Runs once after the last write; never on cancel or when the target dies.
    Tween& SetOnComplete(std::function<void()> fn);
    // Stops this tween where it is, without on-complete.
    void Cancel();

    // ---- transform tweens: the target is the transform's object; null logs and gives an empty handle
    // World / local position from the current one to `to`.
    static Tween Move(Transform* transform, Vector3 to, float seconds);
    static Tween MoveLocal(Transform* transform, Vector3 to, float seconds);
    // One world axis, or one local axis, of the position; the other axes are left as they are.
    static Tween MoveX(Transform* transform, float to, float seconds);
    static Tween MoveY(Transform* transform, float to, float seconds);
    static Tween MoveZ(Transform* transform, float to, float seconds);
    static Tween MoveLocalX(Transform* transform, float to, float seconds);
    static Tween MoveLocalY(Transform* transform, float to, float seconds);
    static Tween MoveLocalZ(Transform* transform, float to, float seconds);
    // Towards destination's world position, read again at every advance (kept when it dies).
    static Tween MoveTo(Transform* transform, Transform* destination, float seconds);
    // World / local Euler angles from the current ones (read back in 0..360) to euler, per axis.
    static Tween Rotate(Transform* transform, Vector3 euler, float seconds);
    static Tween RotateLocal(Transform* transform, Vector3 euler, float seconds);
    // The world x Euler angle; y and z stay as they were at the start.
    static Tween RotateX(Transform* transform, float x, float seconds);
    // Local scale; with SetFrom, from a start to the end.
    static Tween Scale(Transform* transform, Vector3 to, float seconds);
    // Turns by the eased angle about a local axis from the start rotation; with Ease::Shake and
    // restart loops it swings and comes back to the start pose.
    static Tween RotateAroundLocal(Transform* transform, Vector3 axis, float degrees, float seconds);

    // ---- value tweens: from a start to an end, the value handed to onUpdate at every advance.
    // target may be null (no liveness test); otherwise its destruction ends the tween.
    static Tween Value(SceneObject* target, float from, float to, float seconds, std::function<void(float)> onUpdate);
    static Tween Value(SceneObject* target, int from, int to, float seconds, std::function<void(int)> onUpdate);
    static Tween Value(SceneObject* target, Vector2 from, Vector2 to, float seconds,
                       std::function<void(Vector2)> onUpdate);
    static Tween Value(SceneObject* target, Vector3 from, Vector3 to, float seconds,
                       std::function<void(Vector3)> onUpdate);
    static Tween Value(SceneObject* target, Color from, Color to, float seconds, std::function<void(Color)> onUpdate);

    // Any property: get reads the start when the tween starts, set writes each value. V is float,
    // int, Vector2, Vector3 or Color. The callbacks run only while target is alive, so they may
    // hold plain pointers to target's own transform.
    template <class V>
    static Tween Property(SceneObject* target, std::function<V()> get, std::function<void(const V&)> set, V to,
                          float seconds);

    // Stops every tween whose target is that object, whoever started it; properties stay where
    // they are and no on-complete runs. A component stands for its object. Null does nothing.
    static void Cancel(SceneObject* target);
    static void Cancel(Component* target);
    // A running tween has this target.
    static bool IsTweening(const SceneObject* target);
    // Running tweens, all targets.
    static int ActiveCount();

private:
    Tween& SetUpdate(Detail::TweenUpdate update);
    std::shared_ptr<Detail::TweenCore> core_;
};

template <class F>
Tween& Tween::SetOnUpdate(F fn) {
    Detail::TweenUpdate u;
    if constexpr (std::is_invocable_v<F&>) {
        u.none = std::move(fn);
    } else {
        if constexpr (std::is_invocable_v<F&, float>) u.f = fn;
        if constexpr (std::is_invocable_v<F&, int>) u.i = fn;
        if constexpr (std::is_invocable_v<F&, Vector2>) u.v2 = fn;
        if constexpr (std::is_invocable_v<F&, Vector3>) u.v3 = fn;
        if constexpr (std::is_invocable_v<F&, Color>) u.c = fn;
    }
    return SetUpdate(std::move(u));
}

}  // namespace Engine
