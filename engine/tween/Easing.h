#pragma once
// Easing curves: a fraction of time in 0..1 to a fraction of the way.
#include <vector>

namespace Engine {

// Every curve gives exactly 0 at t <= 0 and exactly 1 at t >= 1, except Shake, which starts and
// ends at 0 and swings both ways (a shake ends at its start pose). OutBack overshoots the end
// (constant 1.70158) and settles on it; the elastic and bounce curves pass it too.
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Shake,
};

// The eased fraction of ease at time fraction t (clamped to 0..1).
float EaseValue(Ease ease, float t);

// A keyframed curve given as data: value over time with Hermite tangents (slopes), flat by
// default. Before the first key it holds the first value, after the last the last one; an empty
// curve is linear.
class EaseCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };
    EaseCurve() = default;
    // Keys in any order; they are sorted by time.
    explicit EaseCurve(std::vector<Key> keys);
    float Evaluate(float t) const;
    const std::vector<Key>& Keys() const { return keys_; }

private:
    std::vector<Key> keys_;
};

}  // namespace Engine
