#pragma once
// The parts of engine/tween, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeTweensPart();
}  // namespace Engine::Detail
