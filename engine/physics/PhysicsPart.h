#pragma once
// The parts of engine/physics, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakePhysicsPart();
}  // namespace Engine::Detail
