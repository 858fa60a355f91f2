/*
 * Searches a transform and its descendants by name, recursing until the first hit.
 */
#include "framework/extensions/TransformExtensions.h"

#include "engine/core/Transform.h"

namespace Halcyra::Extensions {

Engine::Transform* TransformExtensions::FindChildWithName(Engine::Transform* parent, std::string_view name,
                                                          bool matchCase) {
    if (parent == nullptr) return nullptr;
    const std::string& own = parent->Name();
    // An empty name is contained in every string, so without matchCase it returns parent itself;
    // "Arm" finds "LeftArm" only when matchCase is false.
    const bool matches = own.find(name) != std::string::npos && (!matchCase || own == name);
    if (matches) return parent;
    if (!Engine::IsAlive(parent)) return nullptr;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (Engine::Transform* hit = FindChildWithName(parent->GetChild(i), name, matchCase)) return hit;
    return nullptr;
}

}  // namespace Halcyra::Extensions
