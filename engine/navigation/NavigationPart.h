#pragma once
// The parts of engine/navigation, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeNavigationPart();
}  // namespace Engine::Detail
