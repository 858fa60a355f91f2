#pragma once
// The parts of engine/reactive, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeReactivePart();
}  // namespace Engine::Detail
