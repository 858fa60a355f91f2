/*
 * Searches the loaded scenes on every call and caches nothing.
 */
#include "engine/vehicle/EnterExitManager.h"

#include "engine/core/Scene.h"

namespace Engine {

EnterExitManager* EnterExitManager::Instance() { return Find::FirstOfType<EnterExitManager>(); }

}  // namespace Engine
