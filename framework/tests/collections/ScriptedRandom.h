#pragma once
// Scripts the shared random generator for one test: every draw answers the next fraction of the
// script, the last one for ever after. The generator is restored when the object goes.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/Random.h"

namespace FrameworkTesting {

class ScriptedRandom {
public:
    explicit ScriptedRandom(std::vector<float> fractions) : fractions_(std::move(fractions)) {
        Engine::Random::SetScriptedSource([this] {
            ++draws_;
            return fractions_[std::min(next_++, fractions_.size() - 1)];
        });
    }
    ~ScriptedRandom() { Engine::Random::SetScriptedSource({}); }
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;
    // Draws answered so far.
    int Draws() const { return draws_; }

private:
    std::vector<float> fractions_;
    std::size_t next_ = 0;
    int draws_ = 0;
};

}  // namespace FrameworkTesting
