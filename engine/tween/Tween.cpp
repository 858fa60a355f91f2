// Tween cores, the tween manager of the live context with its per-frame advance, and the
// factories.
#include "engine/tween/Tween.h"

#include <optional>
#include <variant>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenPart.h"

namespace Engine {
namespace Detail {

using TweenValue = std::variant<float, int, Vector2, Vector3, Color>;

// The part of a tween that does not depend on its value type: clock, delay, passes and end state.
// The manager and the Tween handles share it, and the ended flag is how they talk: a handle sets
// it to cancel, the manager skips and later removes whatever has it set.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    Ref<SceneObject> target;
    // Tells a tween made without a target from one whose target is gone; the reference alone reads
    // null in both cases.
    bool hasTarget = false;
    float duration = 0;
    float delayLeft = 0;
    // Time inside the current pass, not since the start; each finished pass takes its duration
    // off.
    float elapsed = 0;
    bool started = false;
    bool ended = false;
    Ease ease = Ease::Linear;
    // When set, it takes precedence over ease.
    std::optional<EaseCurve> curve;
    // Single runs from one end to the other, so a ping-pong round trip counts as two. The pass
    // index below starts at 0.
    int64_t passes = 1;
    int64_t pass = 0;
    bool endless = false;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    // The tween pass it was made in: it first advances at the one after.
    int64_t createdPass = 0;
    std::function<void()> onComplete;
    // Kept here because it takes no value and so fits every value type. It runs beside the typed
    // callback, not instead of it.
    std::function<void()> onUpdateNone;

    // Advances by dt seconds of its clock.
    void Advance(float dt) {
        // Checked before the delay and before any write, because the getters and setters hold a
        // bare Transform pointer that is only good while the object lives. A tween that ends here
        // does not call on-complete.
        if (hasTarget) {
            SceneObject* go = target.Get();
            if (!go || go->PendingDestroy()) {
                ended = true;
                return;
            }
        }
        float step = dt;
        if (!started) {
            // With a delay of 0.1 and frames of 0.04, the third frame leaves -0.02, so the tween
            // starts with 0.02 already played. Without a delay the whole first frame counts.
            delayLeft -= dt;
            if (delayLeft > 0) return;
            // What is left of this frame after the delay counts as tween time.
            step = -delayLeft;
            started = true;
            CaptureStart();
        }
        // Jumps to the end of the last pass and keeps the division below from a zero duration. For
        // a ping-pong the last pass runs backwards, so the value written is the start. An endless
        // tween writes its end value on each advance and does not complete.
        if (duration <= 0) {
            if (!endless) pass = passes - 1;
            WritePassEnd();
            if (!endless) Complete();
            return;
        }
        elapsed += step;
        // A long frame may cover several passes: with a duration of 0.5 and 1.2 elapsed, an
        // endless tween moves on two passes and keeps 0.2. Only the final position is written, not
        // the ends of the passes skipped.
        while (elapsed >= duration) {
            // The last pass writes its exact end before completing, so on-complete sees the
            // finished value and the leftover time is dropped.
            if (!endless && pass + 1 >= passes) {
                WritePassEnd();
                Complete();
                return;
            }
            elapsed -= duration;
            ++pass;
        }
        const float f = elapsed / duration;
        // A backward pass feeds mirrored time through the same ease, so the return retraces the
        // way out: an ease-in going out slows down towards the start coming back.
        Write(Eased(Backward() ? 1.0f - f : f));
    }

    virtual void CaptureStart() = 0;
    // Writes the value at eased fraction e, then the update callbacks.
    virtual void Write(float e) = 0;
    // Returns false, changing nothing, when the value's type does not fit the tween; the handle
    // turns that into an error log. SetUpdate follows the same rule.
    virtual bool SetFrom(const TweenValue& v) = 0;
    virtual bool SetUpdate(TweenUpdate& u) = 0;

protected:
    // The keys of a curve may reach outside 0..1, so time is clamped for it here; EaseValue
    // settles the ends itself.
    float Eased(float t) const { return curve ? curve->Evaluate(Mathf::Clamp01(t)) : EaseValue(ease, t); }

private:
    bool Backward() const { return loopType == LoopType::PingPong && pass % 2 == 1; }
    void WritePassEnd() { Write(Eased(Backward() ? 0.0f : 1.0f)); }
    void Complete() {
        // Set before the callback, so the tween already reads as inactive inside it, and it is
        // still removed if the callback throws.
        ended = true;
        if (onComplete) onComplete();
    }
};

// Exact at both ends, so the last write is the end value itself.
template <class V>
V Interpolate(const V& a, const V& b, float e) {
    // Only the two exact ends are special. Other fractions are not clamped, so an overshooting
    // ease carries the value past b.
    if (e == 1.0f) return b;
    if (e == 0.0f) return a;
    if constexpr (std::is_same_v<V, int>) {
        // The distance covered is rounded, not the sum: from 10 to 20 at 0.26 gives 2.6, rounded
        // to 3, so 13.
        return a + Mathf::RoundToInt(static_cast<float>(b - a) * e);
    } else if constexpr (std::is_same_v<V, Color>) {
        return {a.r + (b.r - a.r) * e, a.g + (b.g - a.g) * e, a.b + (b.b - a.b) * e, a.a + (b.a - a.a) * e};
    } else {
        return a + (b - a) * e;
    }
}

// Adds the typed ends and the functions that read and write the value. A factory fills in what it
// needs; the functions left empty are skipped.
template <class V>
class TypedTween final : public TweenCore {
public:
    V from{};
    V to{};
    // True when the start value was given, which keeps the getter from overwriting it.
    bool fromSet = false;
    std::function<V()> get;
    std::function<void(const V&)> set;
    // Read again before every write (a moving destination).
    std::function<std::optional<V>()> liveTo;
    // Called once at the start, after the start value is known.
    std::function<void()> onStart;
    std::function<void(V)> onUpdate;

    void CaptureStart() override {
        // Read when the delay has run out, not when the tween is made, so a delayed tween starts
        // from wherever the value is by then.
        if (!fromSet && get) from = get();
        if (onStart) onStart();
    }

    void Write(float e) override {
        // An empty result keeps the last destination known, so the tween still finishes after the
        // live one has gone.
        if (liveTo)
            if (auto v = liveTo()) to = *v;
        const V value = Interpolate(from, to, e);
        if (set) set(value);
        if (onUpdate) onUpdate(value);
        if (onUpdateNone) onUpdateNone();
    }

    // Accepts the exact type and, between float and int, a converted value; 2.6 given to an int
    // tween becomes 3. Nothing is stored on a mismatch.
    bool SetFrom(const TweenValue& v) override {
        if (const V* exact = std::get_if<V>(&v)) {
            from = *exact;
        } else if constexpr (std::is_same_v<V, float>) {
            const int* i = std::get_if<int>(&v);
            if (!i) return false;
            from = static_cast<float>(*i);
        } else if constexpr (std::is_same_v<V, int>) {
            const float* f = std::get_if<float>(&v);
            if (!f) return false;
            from = Mathf::RoundToInt(*f);
        } else {
            return false;
        }
        fromSet = true;
        return true;
    }

    bool SetUpdate(TweenUpdate& u) override {
        // The form without a value wins and leaves the typed callback in place. A typed one
        // replaces the current callback, including the one a value tween got from its factory.
        if (u.none) {
            onUpdateNone = std::move(u.none);
            return true;
        }
        // Points at the one slot of the update that matches V. If that slot is empty the callback
        // was made for another type, and the update is refused.
        std::function<void(V)>* fit = nullptr;
        if constexpr (std::is_same_v<V, float>) fit = &u.f;
        if constexpr (std::is_same_v<V, int>) fit = &u.i;
        if constexpr (std::is_same_v<V, Vector2>) fit = &u.v2;
        if constexpr (std::is_same_v<V, Vector3>) fit = &u.v3;
        if constexpr (std::is_same_v<V, Color>) fit = &u.c;
        if (!fit || !*fit) return false;
        onUpdate = std::move(*fit);
        return true;
    }
};

namespace {

void AdvanceAll();

// Owns the running tweens of one context and ties them to the loop: the hook is added on
// construction and removed on destruction.
struct Manager final : ContextPart {
    Manager() { hook = PlayerLoop::AddHook(LoopPhase::Tween, AdvanceAll); }
    ~Manager() override { PlayerLoop::RemoveHook(hook); }
    // Ends every tween without a write or on-complete; handles kept elsewhere read as ended, and
    // what the callbacks captured is released while the other parts still work.
    void Stop() override {
        // The flag has to be set before the list is cleared, because handles elsewhere may keep
        // the cores alive and would still read them as active.
        for (auto& t : tweens) t->ended = true;
        tweens.clear();
    }

    std::vector<std::shared_ptr<TweenCore>> tweens;
    int64_t passes = 0;
    int hook = 0;
};

Manager& M() { return PartOf<Manager>(ContextSlot::Tweens); }

void AdvanceAll() {
    auto& m = M();
    // Raised before the loop, so a tween made in a callback of this pass carries the same number
    // and is skipped. One made between passes carries the number before and advances now.
    const int64_t now = ++m.passes;
    const float scaled = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Tweens made meanwhile (in a callback) are appended and wait for the next pass.
    const size_t n = m.tweens.size();
    for (size_t i = 0; i < n; ++i) {
        // A copy, because a callback may start a tween and make the vector reallocate; it also
        // keeps the core alive during its own callbacks. The loop goes by index for the same
        // reason.
        std::shared_ptr<TweenCore> t = m.tweens[i];
        if (t->ended || t->createdPass >= now) continue;
        // An exception from one tween's callbacks is logged and the others still advance. The
        // tween itself stays in the list unless it had already ended.
        try {
            t->Advance(t->unscaled ? unscaled : scaled);
        } catch (...) {
            LogCallbackException("tween");
        }
    }
    // Removal waits until the loop is over, so the indexes stay valid; a cancel during the pass
    // only sets the flag.
    std::erase_if(m.tweens, [](const std::shared_ptr<TweenCore>& t) { return t->ended; });
}

// Builds a core without registering it, so the factory can fill it in first; Start then puts it in
// the manager's list. A null target means the tween is tied to no object.
template <class V>
std::shared_ptr<TypedTween<V>> Make(SceneObject* target, float seconds) {
    auto t = std::make_shared<TypedTween<V>>();
    t->hasTarget = target != nullptr;
    t->target = Ref<SceneObject>(target);
    t->duration = seconds;
    t->createdPass = M().passes;
    return t;
}

Tween Start(std::shared_ptr<TweenCore> t) {
    ENGINE_ASSERT_MAIN_THREAD("Tween start");
    M().tweens.push_back(t);
    return Tween(std::move(t));
}

SceneObject* TargetOf(Transform* transform, const char* what) {
    // A missing transform is logged under the factory's name, and the factories then return an
    // empty handle on which the setters do nothing.
    if (!transform || !transform->gameObject()) {
        Log::Error(std::string("[Tween] ") + what + ": the transform is null");
        return nullptr;
    }
    return transform->gameObject();
}

// A tween of one transform value; the setter only runs while the object lives.
template <class V>
Tween TransformTween(Transform* transform, const char* what, std::function<V()> get, std::function<void(const V&)> set,
                     V to, float seconds) {
    SceneObject* go = TargetOf(transform, what);
    if (!go) return {};
    auto t = Make<V>(go, seconds);
    t->get = std::move(get);
    t->set = std::move(set);
    t->to = to;
    return Start(t);
}

template <class V>
Tween ValueTween(SceneObject* target, V from, V to, float seconds, std::function<void(V)> onUpdate) {
    auto t = Make<V>(target, seconds);
    t->from = from;
    t->to = to;
    // The start is given, so there is neither getter nor setter; the value goes out through the
    // callback alone.
    t->fromSet = true;
    t->onUpdate = std::move(onUpdate);
    return Start(t);
}

}  // namespace
}  // namespace Detail

bool Tween::IsActive() const { return core_ && !core_->ended; }

SceneObject* Tween::Target() const { return core_ ? core_->target.Get() : nullptr; }

Tween& Tween::SetDelay(float seconds) {
    // Replaces the remaining delay rather than adding to it, and has no effect once the tween has
    // started.
    if (IsActive() && !core_->started) core_->delayLeft = seconds;
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (IsActive()) {
        core_->ease = ease;
        // A curve set earlier would otherwise go on overriding the new ease.
        core_->curve.reset();
    }
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    if (IsActive()) core_->curve = std::move(curve);
    return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
    if (!IsActive()) return *this;
    core_->endless = count < 0;
    core_->loopType = type;
    // A negative count is endless and 0 plays once. For a ping-pong, 3 plays become 6 passes, so
    // it comes to rest at its start.
    const int64_t plays = count < 1 ? 1 : count;
    core_->passes = type == LoopType::PingPong ? plays * 2 : plays;
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (IsActive()) core_->unscaled = unscaled;
    return *this;
}

namespace {
Tween& SetFromValue(Tween& self, Detail::TweenCore* core, const Detail::TweenValue& v) {
    // A finished or empty tween is left alone silently; the error is only for a live tween given
    // the wrong type.
    if (core && !core->ended && !core->SetFrom(v))
        Log::Error("[Tween] SetFrom: the value's type does not match the tween; ignored");
    return self;
}
}  // namespace

Tween& Tween::SetFrom(float value) { return SetFromValue(*this, core_.get(), value); }
Tween& Tween::SetFrom(int value) { return SetFromValue(*this, core_.get(), value); }
Tween& Tween::SetFrom(Vector2 value) { return SetFromValue(*this, core_.get(), value); }
Tween& Tween::SetFrom(Vector3 value) { return SetFromValue(*this, core_.get(), value); }
Tween& Tween::SetFrom(Color value) { return SetFromValue(*this, core_.get(), value); }

Tween& Tween::SetUpdate(Detail::TweenUpdate update) {
    if (IsActive() && !core_->SetUpdate(update))
        Log::Error("[Tween] SetOnUpdate: the callback does not take the tween's value; ignored");
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> fn) {
    if (IsActive()) core_->onComplete = std::move(fn);
    return *this;
}

void Tween::Cancel() {
    // The value stays where the last write left it and on-complete does not run. The manager drops
    // the core at the end of its next pass.
    if (core_) core_->ended = true;
}

Tween Tween::Move(Transform* t, Vector3 to, float seconds) {
    return Detail::TransformTween<Vector3>(
        t, "Move", [t] { return t->Position(); }, [t](const Vector3& v) { t->SetPosition(v); }, to, seconds);
}

Tween Tween::MoveLocal(Transform* t, Vector3 to, float seconds) {
    return Detail::TransformTween<Vector3>(
        t, "MoveLocal", [t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, to,
        seconds);
}

namespace {
// One axis of the world (local = false) or local position.
Tween AxisTween(Transform* t, const char* what, int axis, bool local, float to, float seconds) {
    auto read = [t, local] { return local ? t->LocalPosition() : t->Position(); };
    return Detail::TransformTween<float>(
        t, what, [read, axis] { return read()[axis]; },
        [t, read, axis, local](const float& v) {
            // The position is read afresh for each write and one axis replaced, so tweens on
            // different axes of one transform can run together.
            Vector3 p = read();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = v;
            if (local)
                t->SetLocalPosition(p);
            else
                t->SetPosition(p);
        },
        to, seconds);
}
}  // namespace

Tween Tween::MoveX(Transform* t, float to, float seconds) { return AxisTween(t, "MoveX", 0, false, to, seconds); }
Tween Tween::MoveY(Transform* t, float to, float seconds) { return AxisTween(t, "MoveY", 1, false, to, seconds); }
Tween Tween::MoveZ(Transform* t, float to, float seconds) { return AxisTween(t, "MoveZ", 2, false, to, seconds); }
Tween Tween::MoveLocalX(Transform* t, float to, float seconds) {
    return AxisTween(t, "MoveLocalX", 0, true, to, seconds);
}
Tween Tween::MoveLocalY(Transform* t, float to, float seconds) {
    return AxisTween(t, "MoveLocalY", 1, true, to, seconds);
}
Tween Tween::MoveLocalZ(Transform* t, float to, float seconds) {
    return AxisTween(t, "MoveLocalZ", 2, true, to, seconds);
}

Tween Tween::MoveTo(Transform* t, Transform* destination, float seconds) {
    // The destination's position now serves as the first target. Without a destination the target
    // is t's own position at the call.
    Tween tween = Move(t, destination ? destination->Position() : (t ? t->Position() : Vector3::Zero()), seconds);
    if (!tween) return tween;
    // The cast holds because Move builds its core as a Vector3 tween.
    auto* core = static_cast<Detail::TypedTween<Vector3>*>(tween.core_.get());
    core->liveTo = [dest = Ref<Transform>(destination)]() -> std::optional<Vector3> {
        if (Transform* d = dest.Get()) return d->Position();
        return std::nullopt;
    };
    return tween;
}

// The three angles are interpolated separately as plain numbers, without looking for the shorter
// turn: from 350 to 10 the object goes back through 180.
Tween Tween::Rotate(Transform* t, Vector3 euler, float seconds) {
    return Detail::TransformTween<Vector3>(
        t, "Rotate", [t] { return t->EulerAngles(); }, [t](const Vector3& v) { t->SetEulerAngles(v); }, euler,
        seconds);
}

Tween Tween::RotateLocal(Transform* t, Vector3 euler, float seconds) {
    return Detail::TransformTween<Vector3>(
        t, "RotateLocal", [t] { return t->LocalEulerAngles(); }, [t](const Vector3& v) { t->SetLocalEulerAngles(v); },
        euler, seconds);
}

Tween Tween::RotateX(Transform* t, float x, float seconds) {
    // Shared by the getter, the setter and the start step below. The y and z angles are held at
    // their values from the start, so changes made to them during the tween are overwritten.
    auto start = std::make_shared<Vector3>();
    Tween tween = Detail::TransformTween<float>(
        t, "RotateX",
        [t, start] {
            *start = t->EulerAngles();
            return start->x;
        },
        [t, start](const float& v) { t->SetEulerAngles({v, start->y, start->z}); }, x, seconds);
    if (!tween) return tween;
    // With a start value set the getter does not run; y and z still come from the start pose.
    static_cast<Detail::TypedTween<float>*>(tween.core_.get())->onStart = [t, start] {
        Vector3 e = t->EulerAngles();
        start->y = e.y;
        start->z = e.z;
    };
    return tween;
}

Tween Tween::Scale(Transform* t, Vector3 to, float seconds) {
    return Detail::TransformTween<Vector3>(
        t, "Scale", [t] { return t->LocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, to, seconds);
}

Tween Tween::RotateAroundLocal(Transform* t, Vector3 axis, float degrees, float seconds) {
    SceneObject* go = Detail::TargetOf(t, "RotateAroundLocal");
    if (!go) return {};
    auto core = Detail::Make<float>(go, seconds);
    // A placeholder until the start step stores the real rotation, which happens after the delay
    // and before the first write.
    auto start = std::make_shared<Quaternion>(Quaternion::Identity());
    core->from = 0;
    core->fromSet = true;
    core->to = degrees;
    core->onStart = [t, start] { *start = t->LocalRotation(); };
    // Each write turns the start pose by the full angle so far instead of adding to the last one,
    // so rounding does not build up. The target may exceed a full circle: 720 makes two turns.
    core->set = [t, start, axis](const float& angle) { t->SetLocalRotation(*start * Quaternion::AngleAxis(angle, axis)); };
    return Detail::Start(core);
}

Tween Tween::Value(SceneObject* target, float from, float to, float seconds, std::function<void(float)> onUpdate) {
    return Detail::ValueTween<float>(target, from, to, seconds, std::move(onUpdate));
}
Tween Tween::Value(SceneObject* target, int from, int to, float seconds, std::function<void(int)> onUpdate) {
    return Detail::ValueTween<int>(target, from, to, seconds, std::move(onUpdate));
}
Tween Tween::Value(SceneObject* target, Vector2 from, Vector2 to, float seconds, std::function<void(Vector2)> onUpdate) {
    return Detail::ValueTween<Vector2>(target, from, to, seconds, std::move(onUpdate));
}
Tween Tween::Value(SceneObject* target, Vector3 from, Vector3 to, float seconds, std::function<void(Vector3)> onUpdate) {
    return Detail::ValueTween<Vector3>(target, from, to, seconds, std::move(onUpdate));
}
Tween Tween::Value(SceneObject* target, Color from, Color to, float seconds, std::function<void(Color)> onUpdate) {
    return Detail::ValueTween<Color>(target, from, to, seconds, std::move(onUpdate));
}

template <class V>
Tween Tween::Property(SceneObject* target, std::function<V()> get, std::function<void(const V&)> set, V to,
                      float seconds) {
    // No start value is set, so the getter supplies it when the tween starts, unless SetFrom has
    // given one before.
    auto core = Detail::Make<V>(target, seconds);
    core->get = std::move(get);
    core->set = std::move(set);
    core->to = to;
    return Detail::Start(core);
}

// The template's body is in this source file, so other files can link only against the five value
// types instantiated here.
template Tween Tween::Property<float>(SceneObject*, std::function<float()>, std::function<void(const float&)>, float,
                                      float);
template Tween Tween::Property<int>(SceneObject*, std::function<int()>, std::function<void(const int&)>, int, float);
template Tween Tween::Property<Vector2>(SceneObject*, std::function<Vector2()>, std::function<void(const Vector2&)>,
                                        Vector2, float);
template Tween Tween::Property<Vector3>(SceneObject*, std::function<Vector3()>, std::function<void(const Vector3&)>,
                                        Vector3, float);
template Tween Tween::Property<Color>(SceneObject*, std::function<Color()>, std::function<void(const Color&)>, Color,
                                      float);

void Tween::Cancel(SceneObject* target) {
    ENGINE_ASSERT_MAIN_THREAD("Tween::Cancel");
    // Returns early so that a null does not match the tweens made without a target.
    if (!target) return;
    for (auto& t : Detail::M().tweens)
        if (t->target.Raw() == target) t->ended = true;
}

void Tween::Cancel(Component* target) {
    if (target) Cancel(target->gameObject());
}

bool Tween::IsTweening(const SceneObject* target) {
    ENGINE_ASSERT_MAIN_THREAD("Tween::IsTweening");
    if (!target) return false;
    // A tween still waiting out its delay counts too, as only the ended flag is looked at.
    for (auto& t : Detail::M().tweens)
        if (!t->ended && t->target.Raw() == target) return true;
    return false;
}

int Tween::ActiveCount() {
    ENGINE_ASSERT_MAIN_THREAD("Tween::ActiveCount");
    int n = 0;
    // Ended tweens may stay in the list until the next pass removes them, so the size of the list
    // would count too many.
    for (auto& t : Detail::M().tweens) n += t->ended ? 0 : 1;
    return n;
}

std::unique_ptr<ContextPart> Detail::MakeTweensPart() { return std::make_unique<Detail::Manager>(); }

}  // namespace Engine
