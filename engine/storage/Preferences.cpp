/*
 * Keeps typed preferences in a KeyValueFile and decides when waiting changes reach the disk. A
 * setter or delete changes the store first and then calls InstallWriters, which hooks WritePending
 * to the frame's end and Flush to the end of a scene. Stop removes both and flushes, and the
 * destructor flushes once more for changes made after that. PreferenceCodec turns values into JSON
 * entries that carry their type, so a read can tell an int from a float or a string.
 */
#include "engine/storage/Preferences.h"

#include <bit>
#include <limits>

#include "engine/base/Assert.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/storage/StorageState.h"

namespace Engine {

using Detail::PreferenceCodec;
using nlohmann::json;

// Floats go through their bits so every value, NaN and -0 included, reads back exactly.
json PreferenceCodec::Encode(const Value& value) {
    // Each entry is an object with one key naming the type: 7 becomes {"int": 7} and 1.0f becomes
    // {"floatBits": 1065353216}.
    if (auto* i = std::get_if<int32_t>(&value)) return {{"int", *i}};
    if (auto* f = std::get_if<float>(&value)) return {{"floatBits", std::bit_cast<uint32_t>(*f)}};
    return {{"string", std::get<std::string>(value)}};
}

std::optional<PreferenceCodec::Value> PreferenceCodec::Decode(const json& entry) {
    // The size check also guards begin() below, which needs at least one member.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const std::string& kind = entry.begin().key();
    const json& v = entry.begin().value();
    // Non-negative numbers parse as unsigned, negative ones as signed: range-check each in its own type.
    if (kind == "int" && v.is_number_integer() &&
        (v.is_number_unsigned() ? v.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                : v.get<int64_t>() >= std::numeric_limits<int32_t>::min()))
        return static_cast<int32_t>(v.get<int64_t>());
    // A negative number parses as signed and fails the unsigned test, so it is refused rather than
    // wrapped. 4294967295 is the largest value accepted.
    if (kind == "floatBits" && v.is_number_unsigned() &&
        v.get<uint64_t>() <= std::numeric_limits<uint32_t>::max())
        return std::bit_cast<float>(static_cast<uint32_t>(v.get<uint64_t>()));
    if (kind == "string" && v.is_string()) return v.get<std::string>();
    return std::nullopt;
}

// Floats compare by bits because == would mislead both ways: 0.0f equals -0.0f although they are
// stored differently, and a NaN never equals itself, so setting it again would cost a write each
// time. Values of different types differ even when their numbers match, as with 1 and 1.0f.
bool PreferenceCodec::Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*f) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

namespace {

// Last at the frame's end: after the end-of-frame routines and watches that may change a value.
constexpr int kAfterEndOfFrameWork = 1000;

Detail::KeyValueFile<PreferenceCodec>& Store([[maybe_unused]] const char* what) {
    ENGINE_ASSERT_MAIN_THREAD(what);
    return Detail::Storage().preferences;
}

// The writers come with the first change, once the player loop and the scenes exist.
void InstallWriters() {
    auto& s = Detail::Storage();
    // A hook of 0 means none is installed, so later changes return here at once. After Stop
    // nothing is installed again, because no one would remove it.
    if (s.endOfFrameHook != 0 || s.stopped) return;
    s.endOfFrameHook = PlayerLoop::AddHook(
        LoopPhase::EndOfFrame, [] { Detail::Storage().preferences.WritePending(); }, kAfterEndOfFrameWork);
    // Raised for every scene that ends, a single load's teardown too, after its destroy callbacks.
    s.sceneEnded =
        SceneManager::SceneUnloaded().Connect([](Scene&) { Detail::Storage().preferences.Flush(); });
}

bool Set(const std::string& key, PreferenceCodec::Value value) {
    bool ok = Store("Preferences::Set").Set(key, std::move(value));
    InstallWriters();
    return ok;
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
    auto value = Store("Preferences::Get").Get(key);
    const T* typed = value ? std::get_if<T>(&*value) : nullptr;
    return typed ? *typed : defaultValue;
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
    return Store("Preferences::HasKey").Has(key);
}

bool Preferences::DeleteKey(const std::string& key) {
    bool ok = Store("Preferences::DeleteKey").Erase(key);
    InstallWriters();
    return ok;
}

bool Preferences::DeleteAll() {
    bool ok = Store("Preferences::DeleteAll").Clear();
    InstallWriters();
    return ok;
}

bool Preferences::Flush() {
    return Store("Preferences::Flush").Flush();
}

void Preferences::Reset() {
    auto& store = Store("Preferences::Reset");
    // Must come before Forget, which drops changes still waiting to be written.
    store.Flush();
    store.Forget();
}

void Preferences::SetFileSystem(IFileSystem* fs) {
    Store("Preferences::SetFileSystem").SetFileSystem(fs);
}

// Sets stopped first, so a preference changed from here on cannot install the writers again. The
// final Flush also retries what an earlier failed write left unsaved, which WritePending does not.
void Detail::StorageState::Stop() {
    stopped = true;
    if (endOfFrameHook != 0) PlayerLoop::RemoveHook(endOfFrameHook);
    endOfFrameHook = 0;
    sceneEnded.Disconnect();
    preferences.Flush();
}

Detail::StorageState::~StorageState() {
    // An exception leaving a destructor would end the process, so it is logged instead.
    try {
        preferences.Flush();
    } catch (...) {
        LogCallbackException("preferences write at the end of the engine");
    }
}

}  // namespace Engine
