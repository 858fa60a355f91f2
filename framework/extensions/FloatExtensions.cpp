#include "framework/extensions/FloatExtensions.h"

#include "engine/base/Random.h"

namespace Halcyra::Extensions {

float FloatExtensions::Jiggle(float value, float koef) {
    return value + Engine::Random::Range(-koef, koef);
}

float FloatExtensions::Jiggle(float value, float minKoef, float maxKoef) {
    // Drawn one after the other: the order of the draws is part of the result.
    const float r1 = Engine::Random::Range(minKoef, maxKoef);
    const float r2 = Engine::Random::Range(minKoef, maxKoef);
    return value + Engine::Random::Range(-r1, r2);
}

bool FloatExtensions::IsSuccessProbability(float probability) {
    return Engine::Random::Range(0.0f, 100.0f) <= probability;
}

float FloatExtensions::GetPercentage(float value, float percentage) {
    return value * percentage * 0.01f;
}

}  // namespace Halcyra::Extensions
