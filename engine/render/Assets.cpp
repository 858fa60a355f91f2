#include "engine/render/Assets.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/base/Signal.h"

namespace Engine {
void ScriptableAsset::RegisterWith(Scene* scene) {
    try {
        OnRegistered(scene);
    } catch (...) {
        LogCallbackException("module asset registration");
    }
}

std::vector<Assets::Entry>& Assets::Entries() {
    static auto* entries = new std::vector<Entry>();
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        PlayerLoop::OnReset([] {
            auto all = std::move(Entries());
            Entries().clear();
            for (auto& e : all) Object::Destroy(e.asset.get());
        });
    }
    return *entries;
}

void Assets::Put(std::shared_ptr<Object> asset, const std::string& path) {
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
    if (!asset) return;
    auto& store = Entries();
    auto it = std::find_if(store.begin(), store.end(), [&](const Entry& e) { return e.asset.get() == asset; });
    if (it == store.end()) return;
    auto held = std::move(it->asset);
    store.erase(it);
    Object::Destroy(held.get());
}

int Assets::Count() { return static_cast<int>(Entries().size()); }

}  // namespace Engine
