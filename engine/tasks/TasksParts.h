#pragma once
// The parts of engine/tasks, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeTasksPart();
std::unique_ptr<ContextPart> MakeWorkerPoolPart();
}  // namespace Engine::Detail
