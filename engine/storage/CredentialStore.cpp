#include "engine/storage/CredentialStore.h"

#include <map>
#include <mutex>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/StoreFile.h"

namespace Engine {
namespace {

constexpr std::string_view kTag = "[Credentials]";
constexpr std::string_view kFileName = "credentials.json";

struct State {
    std::mutex mutex;
    bool loaded = false;
    bool unsaved = false;
    std::string path;
    IFileSystem* fs = nullptr;
    std::map<std::string, std::string> values;

    IFileSystem& Fs() { return fs ? *fs : FileSystem::Default(); }
};

State& S() {
    static State* state = new State();
    return *state;
}

// The file is one JSON object of name -> text.
void EnsureLoaded(State& s) {
    if (s.loaded) return;
    s.loaded = true;
    s.unsaved = false;
    s.values.clear();
    s.path = *DataPath(kFileName);
    auto content = StoreFile::Load(s.path, s.Fs(), kTag);
    if (!content) return;
    for (const auto& [name, value] : content->items()) {
        if (!value.is_string()) {
            s.values.clear();
            StoreFile::SetAside(s.path, s.Fs(), kTag);
            return;
        }
        s.values.emplace(name, value.get<std::string>());
    }
}

bool Save(State& s) {
    s.unsaved = !StoreFile::Save(s.path, nlohmann::json(s.values), s.Fs(), kTag);
    return !s.unsaved;
}

}  // namespace

std::optional<std::string> CredentialStore::Get(const std::string& name) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(name);
    if (it == s.values.end()) return std::nullopt;
    return it->second;
}

bool CredentialStore::Set(const std::string& name, const std::string& value) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.values.find(name);
    if (it != s.values.end() && it->second == value && !s.unsaved) return true;
    s.values[name] = value;
    return Save(s);
}

bool CredentialStore::Clear(const std::string& name) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.values.erase(name) == 0 && !s.unsaved) return true;
    return Save(s);
}

void CredentialStore::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    s.values.clear();
}

void CredentialStore::SetFileSystem(IFileSystem* fs) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.fs = fs;
}

}  // namespace Engine
