/*
 * Switches a whole list of scene objects on or off in list order, skipping missing ones. Each loop
 * runs over its own copy of the list, and the pointer overload adds only a null test before
 * forwarding.
 */
#include "framework/extensions/SceneObjectsExtensions.h"

#include "engine/core/SceneObject.h"

namespace Extensions {

void SceneObjectsExtensions::SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects,
                                       bool isActive) {
    // Copied: activating an object may run code that edits the caller's array.
    const auto snapshot = objects;
    // Each reference is tested at its turn, so an object destroyed by an earlier SetActive is
    // skipped.
    for (const auto& object : snapshot)
        if (object) object->SetActive(isActive);
}

void SceneObjectsExtensions::SetActive(const std::vector<Engine::SceneObject*>& objects, bool isActive) {
    const auto snapshot = objects;
    for (auto* object : snapshot)
        if (Engine::IsAlive(object)) object->SetActive(isActive);
}

void SceneObjectsExtensions::SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>* objects,
                                       bool isActive) {
    if (objects != nullptr) SetActive(*objects, isActive);
}

}  // namespace Extensions
