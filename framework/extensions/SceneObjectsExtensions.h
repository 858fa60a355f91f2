#pragma once
// Switching a group of scene objects on or off.
#include <vector>

#include "engine/core/Object.h"

namespace Engine {
class SceneObject;
}

namespace Extensions {

class SceneObjectsExtensions {
public:
    // Activates or deactivates each live element in order; missing and destroyed ones are skipped,
    // as is a missing array.
    static void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool isActive);
    static void SetActive(const std::vector<Engine::SceneObject*>& objects, bool isActive);
    static void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>* objects, bool isActive);
};

}  // namespace Extensions
