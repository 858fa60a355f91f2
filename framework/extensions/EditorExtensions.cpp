/*
 * Fills a missing transform reference by a name search under a parent and leaves a living one
 * alone, so an explicit choice wins over the search. The two overloads differ only in how the
 * caller holds the reference.
 */
#include "framework/extensions/EditorExtensions.h"

#include "engine/core/Transform.h"
#include "framework/extensions/TransformExtensions.h"

namespace Extensions {

void EditorExtensions::FindInChildsIfNull(Engine::Transform* parent,
                                          Engine::Ref<Engine::Transform>& transform, std::string_view name,
                                          bool matchCase) {
    if (transform || parent == nullptr) return;
    transform = Halcyra::Extensions::TransformExtensions::FindChildWithName(parent, name, matchCase);
}

void EditorExtensions::FindInChildsIfNull(Engine::Transform* parent, Engine::Transform*& transform,
                                          std::string_view name, bool matchCase) {
    // A plain null test would keep a pointer to a destroyed transform; IsAlive lets it be
    // replaced.
    if (Engine::IsAlive(transform) || parent == nullptr) return;
    transform = Halcyra::Extensions::TransformExtensions::FindChildWithName(parent, name, matchCase);
}

}  // namespace Extensions
