#pragma once
// Templates (prefabs): object trees built on first use by registered builders. They belong to no
// scene, never wake, and are copied into scenes with Instantiate.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace Engine {

class Templates {
public:
    using Builder = std::function<void(SceneObject& root)>;
    // A later registration under the same name replaces the builder (and drops a built template).
    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // Builds on first use; null and an error line for an unknown name.
    static SceneObject* Get(const std::string& name);
    // Every template built so far.
    static std::vector<std::shared_ptr<SceneObject>> All();
    // Drops every template; the engine context calls it when it ends.
    static void Reset();
};

}  // namespace Engine
