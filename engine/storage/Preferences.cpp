#include "engine/storage/Preferences.h"

#include <bit>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/StoreFile.h"

namespace Engine {
namespace {

using Value = std::variant<int32_t, float, std::string>;
using nlohmann::json;

constexpr std::string_view kTag = "[Preferences]";
constexpr std::string_view kFileName = "prefs.json";

struct State {
    std::mutex mutex;
    bool loaded = false;
    // The last write failed, so an unchanged value must still be written.
    bool unsaved = false;
    std::string path;
    IFileSystem* fs = nullptr;
    std::map<std::string, Value> values;

    IFileSystem& Fs() { return fs ? *fs : FileSystem::Default(); }
};

State& S() {
    static State* state = new State();
    return *state;
}

// One entry per key: {"int": n}, {"floatBits": the float's bit pattern} or {"string": text}.
// Floats go through their bits so every value, NaN and -0 included, reads back exactly.
json Encode(const Value& value) {
    if (auto* i = std::get_if<int32_t>(&value)) return {{"int", *i}};
    if (auto* f = std::get_if<float>(&value)) return {{"floatBits", std::bit_cast<uint32_t>(*f)}};
    return {{"string", std::get<std::string>(value)}};
}

std::optional<Value> Decode(const json& entry) {
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& kind = entry.begin().key();
    const json& v = entry.begin().value();
    // Non-negative numbers parse as unsigned, negative ones as signed: range-check each in its own type.
    if (kind == "int" && v.is_number_integer() &&
        (v.is_number_unsigned() ? v.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                : v.get<int64_t>() >= std::numeric_limits<int32_t>::min()))
        return static_cast<int32_t>(v.get<int64_t>());
    if (kind == "floatBits" && v.is_number_unsigned() &&
        v.get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
        return std::bit_cast<float>(static_cast<uint32_t>(v.get<uint64_t>()));
    if (kind == "string" && v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

void EnsureLoaded(State& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.unsaved = false;
    s.values.clear();
    s.path = *DataPath(kFileName);
    auto content = StoreFile::Load(s.path, s.Fs(), kTag);
    if (!content) return;
    for (const auto& [key, entry] : content->items()) {
        auto value = Decode(entry);
        if (!value) {
            s.values.clear();
            StoreFile::SetAside(s.path, s.Fs(), kTag);
            return;
        }
        s.values.emplace(key, std::move(*value));
    }
}

bool Save(State& s) {
    json content = json::object();
    for (const auto& [key, value] : s.values) content[key] = Encode(value);
    s.unsaved = !StoreFile::Save(s.path, content, s.Fs(), kTag);
    return !s.unsaved;
}

bool Set(const std::string& key, Value value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it != s.values.end() && Same(it->second, value) && !s.unsaved) return true;
    s.values[key] = std::move(value);
    return Save(s);
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : defaultValue;
}

}  // namespace

bool Preferences::SetInt(const std::string& key, int32_t value) {
    return Set(key, value);
}
bool Preferences::SetFloat(const std::string& key, float value) {
    return Set(key, value);
}
bool Preferences::SetString(const std::string& key, const std::string& value) {
    return Set(key, value);
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) {
    return Get(key, defaultValue);
}
float Preferences::GetFloat(const std::string& key, float defaultValue) {
    return Get(key, defaultValue);
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, defaultValue);
}

bool Preferences::HasKey(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.values.count(key) > 0;
}

bool Preferences::DeleteKey(const std::string& key) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.values.erase(key) == 0 && !s.unsaved) return true;
    return Save(s);
}

bool Preferences::DeleteAll() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    s.values.clear();
    return Save(s);
}

void Preferences::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.values.clear();
}

void Preferences::SetFileSystem(IFileSystem* fs) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.fs = fs;
}

}  // namespace Engine
