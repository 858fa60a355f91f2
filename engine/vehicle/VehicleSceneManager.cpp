/*
 * Each call is a fresh scene search, with no stored instance.
 */
#include "engine/vehicle/VehicleSceneManager.h"

#include "engine/core/Scene.h"

namespace Engine {

VehicleSceneManager* VehicleSceneManager::Instance() { return Find::FirstOfType<VehicleSceneManager>(); }

}  // namespace Engine
