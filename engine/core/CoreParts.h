#pragma once
// The parts of engine/core, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeTimePart();
std::unique_ptr<ContextPart> MakeTemplatesPart();
std::unique_ptr<ContextPart> MakeScenesPart();
std::unique_ptr<ContextPart> MakeWorldPart();
std::unique_ptr<ContextPart> MakePlayerLoopPart();
}  // namespace Engine::Detail
