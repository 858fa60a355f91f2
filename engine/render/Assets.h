#pragma once
// The asset registry of the process: clips, sprites, materials, meshes, animation controllers,
// text resources, module assets and anything else made of Engine::Object. Each asset sits under a
// path ("Factories/FactoryFX"; the asset's name when none is given) and is found by path, by name
// or by instance id. Templates (prefabs) live in Templates. The registry lives as long as the
// engine context: its end destroys every asset. Main thread only.
#include <memory>
#include <optional>
#include <type_traits>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

class Scene;

// A text resource ("loc"), UTF-8.
class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string text) : Object(std::move(name)), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Base of module assets: editor-made objects that keep their field values across scenes and are
// woken again in every scene that registers them.
class ScriptableAsset : public Object {
public:
    using Object::Object;
    // Called by whatever registers the asset with a scene (the framework's starter); runs
    // OnRegistered. An exception from it is logged.
    void RegisterWith(Scene* scene);

protected:
    // The scene is the one registering the asset; it may be null outside any scene.
    virtual void OnRegistered(Scene* scene) { (void)scene; }
};

class Assets {
public:
    // Adds an asset under path (empty: its name). A later asset under the same path replaces the
    // earlier one. A null asset is ignored. Returns the asset.
    template <class T>
    static T* Add(std::shared_ptr<T> asset, const std::string& path = "");
    // The first asset of type T (subclasses included) whose path, or else whose name, equals
    // key; null when there is none.
    template <class T>
    static T* Load(const std::string& key);
    // The asset of type T with this instance id, or null.
    template <class T>
    static T* FindById(int32_t instanceId);
    // Every asset of type T under the folder ("Factories/" and "Factories" mean the same), in the
    // order they were added; an empty folder gives every asset of the type.
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder);

    // Registers a text resource.
    static TextAsset* AddText(const std::string& name, std::string utf8);
    // Reads a file as a text resource; false, with an error line, when it cannot be read.
    static bool AddTextFile(const std::string& name, const std::string& filePath);
    // The text of the resource, or nullopt with an error line when there is none.
    static std::optional<std::string> LoadText(const std::string& name);

    // Takes the asset out of the registry and destroys it (Refs to it read null).
    static void Remove(Object* asset);
    static int Count();

    // Engine-internal: the live context's assets.
    struct Registry;

private:
    struct Entry {
        std::string path;
        std::shared_ptr<Object> asset;
    };
    static void Put(std::shared_ptr<Object> asset, const std::string& path);
    // Insertion order: name lookups and LoadAll give the first added first. Main thread only.
    static std::vector<Entry>& Entries();
    static std::string Folder(const std::string& folder);
};

template <class T>
T* Assets::Add(std::shared_ptr<T> asset, const std::string& path) {
    static_assert(std::is_base_of_v<Object, T>, "assets are engine objects");
    T* raw = asset.get();
    if (raw) Put(std::move(asset), path);
    return raw;
}

template <class T>
T* Assets::Load(const std::string& key) {
    for (auto& e : Entries())
        if (e.path == key)
            if (auto* t = dynamic_cast<T*>(e.asset.get()); t && !t->IsDestroyed()) return t;
    for (auto& e : Entries())
        if (e.asset->Name() == key)
            if (auto* t = dynamic_cast<T*>(e.asset.get()); t && !t->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
T* Assets::FindById(int32_t instanceId) {
    for (auto& e : Entries())
        if (e.asset->GetInstanceID() == instanceId)
            if (auto* t = dynamic_cast<T*>(e.asset.get()); t && !t->IsDestroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Assets::LoadAll(const std::string& folder) {
    std::string prefix = Folder(folder);
    std::vector<T*> out;
    for (auto& e : Entries())
        if (e.path.compare(0, prefix.size(), prefix) == 0)
            if (auto* t = dynamic_cast<T*>(e.asset.get()); t && !t->IsDestroyed()) out.push_back(t);
    return out;
}

}  // namespace Engine
