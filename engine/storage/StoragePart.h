#pragma once
// The parts of engine/storage, made by the engine context.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeStoragePart();
}  // namespace Engine::Detail
