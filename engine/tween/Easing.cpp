/*
 * Maps a time fraction to an eased fraction, either by a closed formula chosen with the enum or by
 * interpolating keyframes. EaseValue settles both ends before it reaches a formula, so the
 * formulas only deal with times strictly between 0 and 1. EaseCurve sorts its keys once on
 * construction, and Evaluate relies on that order for its search. Results may leave 0..1 where a
 * curve overshoots, and callers have to accept that.
 */
#include "engine/tween/Easing.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Math.h"

namespace Engine {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kBack = 1.70158f;
// About 2.595, a stronger overshoot than kBack, used by the two-sided back curve alone.
constexpr float kBackInOut = kBack * 1.525f;
// One swing of the sine takes 3 units of t * 10, so 0.3 of the whole time. The two-sided constant
// below gives 4.5 units of t * 20, so 0.225.
constexpr float kElastic = 2.0f * kPi / 3.0f;
constexpr float kElasticInOut = 2.0f * kPi / 4.5f;
// Swings of the shake curve over its length.
constexpr float kShakeSwings = 3.0f;

// Four parabolas of equal steepness that meet at 1, at t = 1/2.75, 2/2.75 and 2.5/2.75. Each later
// branch shifts t to the middle of its arc and adds the arc's lowest value: t = 0.5 becomes about
// -0.0455, giving 0.0156 + 0.75 = 0.7656.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Keeps the arithmetic in float: the whole-number exponents below are converted on the way in,
// where std::pow with an int would return a double.
float Pow(float b, float e) { return std::pow(b, e); }

}  // namespace

float EaseValue(Ease ease, float t) {
    // Handled before the end checks below, since those would return 1 at the end where a shake
    // must be back at 0.
    if (ease == Ease::Shake) {
        if (t <= 0.0f || t >= 1.0f) return 0.0f;
        // A damped oscillation: both signs, back to rest at the end.
        return std::sin(t * kShakeSwings * 2.0f * kPi) * (1.0f - t);
    }
    // The formulas alone do not all meet the ends: InExpo would give 2^-10, about 0.001, at t = 0.
    // The checks also keep the square roots of the circular curves from negative arguments.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            // The two-sided curves join two half-size curves at t = 0.5. Here t = 0.75 gives 1 -
            // 0.5 * 0.5 / 2 = 0.875, the mirror of 0.125 at t = 0.25.
            return t < 0.5f ? 2.0f * t * t : 1.0f - Pow(-2.0f * t + 2.0f, 2) / 2.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - Pow(1.0f - t, 3);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - Pow(-2.0f * t + 2.0f, 3) / 2.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - Pow(1.0f - t, 4);
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * Pow(t, 4) : 1.0f - Pow(-2.0f * t + 2.0f, 4) / 2.0f;
        case Ease::InQuint:
            return Pow(t, 5);
        case Ease::OutQuint:
            return 1.0f - Pow(1.0f - t, 5);
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * Pow(t, 5) : 1.0f - Pow(-2.0f * t + 2.0f, 5) / 2.0f;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InExpo:
            return Pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - Pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? Pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - Pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - Pow(2.0f * t, 2))) / 2.0f
                            : (std::sqrt(1.0f - Pow(-2.0f * t + 2.0f, 2)) + 1.0f) / 2.0f;
        case Ease::InBack:
            // The second term wins early on, so the curve first runs backwards: t = 0.5 gives
            // about -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (Pow(2.0f * t, 2) * ((kBackInOut + 1.0f) * 2.0f * t - kBackInOut)) / 2.0f
                            : (Pow(2.0f * t - 2.0f, 2) * ((kBackInOut + 1.0f) * (t * 2.0f - 2.0f) + kBackInOut) + 2.0f) /
                                  2.0f;
        case Ease::InElastic:
            return -Pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElastic);
        case Ease::OutElastic:
            return Pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElastic) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(Pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f
                            : (Pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * kElasticInOut)) / 2.0f +
                                  1.0f;
        case Ease::InBounce:
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
        case Ease::Shake:
            break;
    }
    // Reached only by a value outside the enum, which then acts as linear; Shake has returned
    // above and is listed to complete the switch.
    return t;
}

EaseCurve::EaseCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Stable, so keys with the same time keep their given order. Two such keys make a jump, and
    // their order decides which value comes before it.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float EaseCurve::Evaluate(float t) const {
    // Must come first, because front() and back() need at least one key.
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // Here t lies strictly between the first and last key times, so the search finds neither begin
    // nor end and both neighbours exist. With keys at 0, 0.5, 0.5 and 1, t = 0.5 picks the second
    // 0.5 key as a, so the value after the jump applies.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    // Position within the segment, 0 at a and 1 at b. With flat tangents, s = 0.25 gives 0.15625
    // of the way from a's value to b's.
    const float s = (t - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Cubic Hermite: the two values and the two slopes scaled to the segment.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.outTangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace Engine
