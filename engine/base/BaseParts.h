#pragma once
// The parts of engine/base, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeLogPart();
std::unique_ptr<ContextPart> MakeClockPart();
std::unique_ptr<ContextPart> MakeApplicationPart();
std::unique_ptr<ContextPart> MakeRandomPart();
std::unique_ptr<ContextPart> MakeLocalsPart();
}  // namespace Engine::Detail
