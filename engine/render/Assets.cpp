/*
 * Keeps shared_ptr entries in one list owned by the engine context and fetched anew through
 * Entries() by each operation. Adding ends in Put, and lookups scan the list in insertion order.
 * Replacing an entry only drops the registry's reference to the old asset, while Remove and the
 * end of the context also pass the asset to Object::Destroy.
 */
#include "engine/render/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/Assert.h"
#include "engine/base/ContextPart.h"
#include "engine/base/Log.h"
#include "engine/render/RenderParts.h"

namespace Engine {
void ScriptableAsset::RegisterWith(Scene* scene) {
    try {
        OnRegistered(scene);
    } catch (...) {
        LogCallbackException("module asset registration");
    }
}

// Built before the scenes and ended after them, so objects in scenes see their assets alive
// while the scenes end.
struct Assets::Registry final : ContextPart {
    void Stop() override {
        // The loop walks a local list, so an asset whose destruction calls back into Assets finds
        // an empty registry and cannot disturb the iteration.
        auto all = std::move(entries);
        entries.clear();
        for (auto& e : all) Object::Destroy(e.asset.get());
    }
    std::vector<Entry> entries;
};

std::vector<Assets::Entry>& Assets::Entries() {
    return Detail::PartOf<Registry>(ContextSlot::Assets).entries;
}

void Assets::Put(std::shared_ptr<Object> asset, const std::string& path) {
    ENGINE_ASSERT_MAIN_THREAD("Assets::Add");
    // The name is read once, here: renaming the asset later leaves its path as it was.
    std::string key = path.empty() ? asset->Name() : path;
    auto& store = Entries();
    for (auto& e : store)
        if (e.path == key) {
            e.asset = std::move(asset);
            return;
        }
    store.push_back({std::move(key), std::move(asset)});
}

std::string Assets::Folder(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    // The slash keeps "Factories" from also matching "FactoriesOld/A". An empty folder stays an
    // empty prefix, which matches every path.
    return folder + "/";
}

TextAsset* Assets::AddText(const std::string& name, std::string utf8) {
    return Add(std::make_shared<TextAsset>(name, std::move(utf8)), name);
}

bool Assets::AddTextFile(const std::string& name, const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        Log::Error("[Assets] cannot read the text resource \"" + name + "\" from \"" + filePath + "\"");
        return false;
    }
    std::ostringstream text;
    // An empty file sets failbit on text, not on in, so it is registered as an empty text.
    text << in.rdbuf();
    if (in.bad()) {
        Log::Error("[Assets] reading \"" + filePath + "\" failed");
        return false;
    }
    AddText(name, text.str());
    return true;
}

std::optional<std::string> Assets::LoadText(const std::string& name) {
    if (auto* t = Load<TextAsset>(name)) return t->Text();
    Log::Error("[Assets] there is no text resource \"" + name + "\"");
    return std::nullopt;
}

void Assets::Remove(Object* asset) {
    ENGINE_ASSERT_MAIN_THREAD("Assets::Remove");
    if (!asset) return;
    auto& store = Entries();
    auto it = std::find_if(store.begin(), store.end(), [&](const Entry& e) { return e.asset.get() == asset; });
    if (it == store.end()) return;
    // This reference keeps the asset alive through Destroy, once its entry is gone.
    auto held = std::move(it->asset);
    store.erase(it);
    Object::Destroy(held.get());
}

int Assets::Count() { return static_cast<int>(Entries().size()); }

namespace Detail {
std::unique_ptr<ContextPart> MakeAssetsPart() { return std::make_unique<Assets::Registry>(); }
}  // namespace Detail

}  // namespace Engine
