#pragma once
// The storage module's part of the engine context: the file system replacement a test set and the
// two stores. Internal to storage.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/base/ContextPart.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/KeyValueFile.h"

namespace Engine::Detail {

// "prefs.json": one entry per key, {"int": n}, {"floatBits": the float's bit pattern} or {"string": text}.
struct PreferenceCodec {
    using Value = std::variant<int32_t, float, std::string>;
    static constexpr std::string_view kFileName = "prefs.json";
    static constexpr std::string_view kTag = "[Preferences]";
    static nlohmann::json Encode(const Value& value);
    static std::optional<Value> Decode(const nlohmann::json& entry);
    static bool Same(const Value& a, const Value& b);
};

// "credentials.json": name -> text.
struct CredentialCodec {
    using Value = std::string;
    static constexpr std::string_view kFileName = "credentials.json";
    static constexpr std::string_view kTag = "[Credentials]";
    static nlohmann::json Encode(const Value& value) { return value; }
    static std::optional<Value> Decode(const nlohmann::json& entry) {
        if (!entry.is_string()) return std::nullopt;
        return entry.get<std::string>();
    }
    static bool Same(const Value& a, const Value& b) { return a == b; }
};

struct StorageState final : ContextPart {
    // What FileSystem::Default() answers instead of the real file system; read on workers too.
    std::atomic<IFileSystem*> defaultFileSystem{nullptr};
    KeyValueFile<PreferenceCodec> preferences;
    KeyValueFile<CredentialCodec> credentials;
};

// The live context's storage part; needs a live context.
inline StorageState& Storage() { return PartOf<StorageState>(ContextSlot::Storage); }

}  // namespace Engine::Detail
