#pragma once
// Set-up helpers for builders that wire references by name.
#include <string_view>

#include "engine/core/Object.h"

namespace Engine {
class Transform;
}

namespace Extensions {

class EditorExtensions {
public:
    // When transform is missing (null or destroyed) and parent is there, fills it with
    // FindChildWithName(parent, name, matchCase); otherwise leaves it as it is.
    static void FindInChildsIfNull(Engine::Transform* parent, Engine::Ref<Engine::Transform>& transform,
                                   std::string_view name, bool matchCase = false);
    static void FindInChildsIfNull(Engine::Transform* parent, Engine::Transform*& transform,
                                   std::string_view name, bool matchCase = false);
};

}  // namespace Extensions
