/*
 * Draws random numbers from two kinds of source. The static Random functions share one engine in
 * the context's Random slot, and a scripted function, once set, replaces that engine for their
 * integer and float draws alike. Each SystemRandom has an engine of its own, so neither InitState
 * nor the script affects it.
 */
#include "engine/base/Random.h"

#include "engine/base/BaseParts.h"

#include <chrono>
#include <cmath>

namespace Engine {
namespace {
struct Shared final : ContextPart {
    // 5489 is the standard's default seed for mt19937, so without InitState the sequence is the
    // same in each run.
    std::mt19937 engine{5489u};
    std::function<float()> scripted;
};
Shared& R() { return Detail::PartOf<Shared>(ContextSlot::Random); }
float Unit() {
    auto& r = R();
    if (r.scripted) return r.scripted();
    // 24 bits over [0, 1], both ends attainable.
    return static_cast<float>(r.engine() >> 8) / static_cast<float>((1u << 24) - 1);
}
}  // namespace

void Random::InitState(uint32_t seed) { R().engine.seed(seed); }

int Random::Range(int lo, int hi) {
    // An empty range returns before drawing, so it uses up no scripted value and leaves the
    // engine's sequence where it was.
    if (hi <= lo) return lo;
    auto& r = R();
    if (r.scripted) {
        // Widened first, since hi - lo can exceed an int, as with INT_MIN and INT_MAX.
        int64_t span = static_cast<int64_t>(hi) - lo;
        int64_t v = lo + static_cast<int64_t>(std::floor(static_cast<double>(r.scripted()) * static_cast<double>(span)));
        // A scripted 1 would land on hi, which is excluded: Range(0, 10) computes 10 and returns
        // 9.
        return static_cast<int>(v >= hi ? hi - 1 : v);
    }
    // The distribution includes both bounds, hence hi - 1.
    std::uniform_int_distribution<int64_t> d(lo, static_cast<int64_t>(hi) - 1);
    return static_cast<int>(d(r.engine));
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
float Random::Value() { return Unit(); }
void Random::SetScriptedSource(std::function<float()> source) { R().scripted = std::move(source); }

namespace Detail {
std::unique_ptr<ContextPart> MakeRandomPart() { return std::make_unique<Shared>(); }
}  // namespace Detail

SystemRandom::SystemRandom()
    : engine_(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}
SystemRandom::SystemRandom(int32_t seed) : engine_(static_cast<uint32_t>(seed)) {}

// Dropping the top bit keeps the result non-negative: 0xFFFFFFFF becomes 0x7FFFFFFF.
int32_t SystemRandom::Next() { return static_cast<int32_t>(engine_() & 0x7fffffffu); }

int32_t SystemRandom::Next(int32_t n) {
    if (n <= 0) return 0;
    std::uniform_int_distribution<int32_t> d(0, n - 1);
    return d(engine_);
}

int32_t SystemRandom::Next(int32_t lo, int32_t hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int64_t> d(lo, static_cast<int64_t>(hi) - 1);
    return static_cast<int32_t>(d(engine_));
}

double SystemRandom::NextDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

}  // namespace Engine
