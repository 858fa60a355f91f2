#pragma once
// Finding a transform by name in a subtree.
#include <string_view>

namespace Engine {
class Transform;
}

namespace Halcyra::Extensions {

class TransformExtensions {
public:
    // The first transform, parent included, whose name contains name (ordinal), or equals it
    // when matchCase is set: the parent first, then each child's whole subtree in child order
    // (depth first). Children of a destroyed transform are not searched. Null when none matches
    // or parent is null.
    static Engine::Transform* FindChildWithName(Engine::Transform* parent, std::string_view name,
                                                bool matchCase = false);
};

}  // namespace Halcyra::Extensions
