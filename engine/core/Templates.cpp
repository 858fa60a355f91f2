/*
 * Keeps builders by name and the object tree each one makes, in a map held by the engine context.
 * Registering only stores the builder; the first Get runs it and caches the root, and later calls
 * return that same root. The map shares ownership of the trees, so the raw pointer from Get does
 * not keep one alive.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/base/Log.h"
#include "engine/core/CoreParts.h"

namespace Engine {
namespace {
struct Entry {
    Templates::Builder builder;
    std::shared_ptr<SceneObject> built;
};
struct TemplatesState final : ContextPart {
    std::map<std::string, Entry> entries;
};
std::map<std::string, Entry>& T() { return Detail::PartOf<TemplatesState>(ContextSlot::Templates).entries; }
}  // namespace

void Templates::Register(const std::string& name, Builder builder) { T()[name] = {std::move(builder), nullptr}; }

bool Templates::Has(const std::string& name) { return T().count(name) != 0; }

SceneObject* Templates::Get(const std::string& name) {
    auto it = T().find(name);
    if (it == T().end()) {
        Log::Error("[Templates] no template named \"" + name + "\"");
        return nullptr;
    }
    if (!it->second.built) {
        auto root = SceneObject::CreateDetached(name);
        try {
            // A builder that throws is logged, and its root is cached as far as it was filled, so
            // later calls do not run it again.
            it->second.builder(*root);
        } catch (...) {
            LogCallbackException("template builder");
        }
        it->second.built = std::move(root);
    }
    return it->second.built.get();
}

std::vector<std::shared_ptr<SceneObject>> Templates::All() {
    std::vector<std::shared_ptr<SceneObject>> out;
    for (auto& [name, e] : T())
        if (e.built) out.push_back(e.built);
    return out;
}

void Templates::Reset() { T().clear(); }

namespace Detail {
std::unique_ptr<ContextPart> MakeTemplatesPart() { return std::make_unique<TemplatesState>(); }
}  // namespace Detail

}  // namespace Engine
