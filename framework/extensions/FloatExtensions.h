#pragma once
// Small float helpers: random jiggles, chances, percentages. Random draws come from
// Engine::Random (tests script it). Main thread.

namespace Halcyra::Extensions {

class FloatExtensions {
public:
    // value plus a random float between -koef and koef.
    static float Jiggle(float value, float koef = 0.7f);
    // value plus a random float between -r1 and r2, where r1 and then r2 are each drawn between
    // minKoef and maxKoef.
    static float Jiggle(float value, float minKoef, float maxKoef);
    // A chance in percent: true when a float drawn between 0 and 100 is at most probability, so
    // 100 or more always succeeds and below 0 never does.
    static bool IsSuccessProbability(float probability);
    // value * percentage * 0.01, in single precision.
    static float GetPercentage(float value, float percentage);
};

}  // namespace Halcyra::Extensions
