#pragma once
// The storage module's part of the engine context: the file system replacement a test set, the
// two stores, and what writes the preferences' deferred changes. Internal to storage.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/base/ContextPart.h"
#include "engine/base/Signal.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueFile.h"

namespace Engine::Detail {

// "prefs.json": one entry per key, {"int": n}, {"floatBits": the float's bit pattern} or {"string": text}.
struct PreferenceCodec {
    using Value = std::variant<int32_t, float, std::string>;
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kTag = "[Preferences]";
    // A dragged slider sets a value every frame: the changes are written once, at the frame's end.
    static constexpr bool kDeferWrites = true;
    static nlohmann::json Encode(const Value& value);
    static std::optional<Value> Decode(const nlohmann::json& entry);
    static bool Same(const Value& a, const Value& b);
};

// "credentials.json": name -> text.
struct CredentialCodec {
    using Value = std::string;
    static constexpr std::string_view kFileName = "credentials.json";
    static constexpr std::string_view kTag = "[Credentials]";
    // A new token must survive a crash in the same frame.
    static constexpr bool kDeferWrites = false;
    static nlohmann::json Encode(const Value& value) { return value; }
    static std::optional<Value> Decode(const nlohmann::json& entry) {
        if (!entry.is_string()) return std::nullopt;
        return entry.get<std::string>();
    }
    static bool Same(const Value& a, const Value& b) { return a == b; }
};

struct StorageState final : ContextPart {
    // Removes the preferences' writers and writes what still waits (changes made since the last
    // frame, and while the scenes ended): the quit. The part is built before the player loop and
    // the scenes, so the writers come with the first change (Preferences.cpp).
    void Stop() override;
    // Writes what services above the engine changed while they were destroyed.
    ~StorageState() override;

    // What FileSystem::Default() answers instead of the real file system; read on workers too.
    std::atomic<IFileSystem*> defaultFileSystem{nullptr};
    KeyValueFile<PreferenceCodec> preferences;
    KeyValueFile<CredentialCodec> credentials;
    // The end-of-frame hook (0: none yet) and the scene-end handler that write the preferences.
    int endOfFrameHook = 0;
    Connection sceneEnded;
    // Set by Stop: the player loop and the scenes are going, so no hook is installed any more.
    bool stopped = false;
};

// The live context's storage part; needs a live context.
inline StorageState& Storage() { return PartOf<StorageState>(ContextSlot::Storage); }

}  // namespace Engine::Detail
