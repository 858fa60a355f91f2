#pragma once
// The shared random generator (main thread only) and independent generator objects.
// Neither serves for secrets: GUIDs use the operating system's source.
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

namespace Engine {

class Random {
public:
    static void InitState(uint32_t seed);
    // An integer in [lo, hi); Range(a, a) gives a.
    static int Range(int lo, int hi);
    // A float uniform between the bounds, both attainable.
    static float Range(float lo, float hi);
    // A float in [0, 1].
    static float Value();
    // Tests: every float draw returns the source's next value mapped onto the bounds
    // (a value u in [0, 1] gives lo + (hi - lo) * u); integer draws return lo + floor(u * (hi - lo)).
    // An empty function restores the generator.
    static void SetScriptedSource(std::function<float()> source);
};

// An independent generator, seeded by the caller or else from the clock.
class SystemRandom {
public:
    SystemRandom();
    explicit SystemRandom(int32_t seed);
    // A non-negative int32.
    int32_t Next();
    // An integer in [0, n); 0 when n <= 0.
    int32_t Next(int32_t n);
    int32_t Next(int32_t lo, int32_t hi);
    // A double in [0, 1).
    double NextDouble();
    // Fisher-Yates over the whole list.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (size_t i = items.size(); i > 1; --i) {
            size_t j = static_cast<size_t>(Next(static_cast<int32_t>(i)));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    std::mt19937 engine_;
};

}  // namespace Engine
