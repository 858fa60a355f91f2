#pragma once
// The engine context of a benchmark program: FreshEngine() ends the one in use (if any) and makes
// a new one, so each benchmark starts from an empty engine.
#include <optional>

#include "engine/context/Context.h"

namespace BenchEngine {

inline std::optional<Engine::Context> context;

inline void FreshEngine() {
    context.reset();
    context.emplace();
}

}  // namespace BenchEngine
