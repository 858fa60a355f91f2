#pragma once
// The parts of engine/net, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeNetPart();
}  // namespace Engine::Detail
