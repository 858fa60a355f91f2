/*
 * Passes typed settings through to Engine::Preferences and does the file work for one saved
 * record, whose bytes the Save and Load templates produce and interpret. A load goes through
 * ReadSaveFile, then ParseSaveText for JSON, and content that cannot be decoded ends in
 * SetAsideDamaged. A save hands its finished bytes to WriteSaveFile. The two paths meet in
 * damagedInPlace: a load that cannot rename a damaged file sets it, and later saves retry the
 * rename before they write.
 */
#include "framework/storage/Storage.h"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Clock.h"
#include "engine/base/ContextLocal.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"

namespace Framework::Data {
namespace {

struct State {
    // Empty until the first SavePath(), which returns a reference to the string held here.
    std::optional<std::string> savePath;
    // A damaged save file that could not be moved aside: no save may replace it yet.
    bool damagedInPlace = false;
    std::string saveText;
};

// One per engine context: a new context fixes the path again from its data folder.
State& S() {
    return Engine::ContextLocal<State>();
}

std::string ErrnoText(int error) {
    return std::generic_category().message(error);
}

// "data.gd.20250301T101500Z.bad", with "-2", "-3"... when that name is taken.
std::string AsidePath(const std::string& path) {
    const Engine::DateTime now = Engine::Clock::UtcNow();
    const std::string stem = fmt::format("{}.{:04}{:02}{:02}T{:02}{:02}{:02}Z", path, now.Year(), now.Month(),
                                         now.Day(), now.Hour(), now.Minute(), now.Second());
    std::string candidate = stem + ".bad";
    // Only files set aside within the same second share a stem, so a number is rarely needed; the
    // bound keeps the probing finite.
    for (int n = 2; Engine::File::Exists(candidate) && n < 1000; ++n)
        candidate = fmt::format("{}-{}.bad", stem, n);
    return candidate;
}

// Renames the damaged file; the new name, or nothing with the rename's errno in error.
std::optional<std::string> MoveAside(const std::string& path, int& error) {
    std::string aside = AsidePath(path);
    error = 0;
    if (Engine::FileSystem::Default().Rename(path, aside) != 0) {
        // Read straight after the rename, before another call can overwrite errno.
        error = errno;
        return std::nullopt;
    }
    return aside;
}

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

void Storage::SaveInt(const std::string& key, int32_t value) {
    Engine::Preferences::SetInt(key, value);
}
int32_t Storage::LoadInt(const std::string& key, int32_t defaultValue) {
    return Engine::Preferences::GetInt(key, defaultValue);
}
void Storage::SaveFloat(const std::string& key, float value) {
    Engine::Preferences::SetFloat(key, value);
}
float Storage::LoadFloat(const std::string& key, float defaultValue) {
    return Engine::Preferences::GetFloat(key, defaultValue);
}
void Storage::SaveString(const std::string& key, const std::string& value) {
    Engine::Preferences::SetString(key, value);
}
std::string Storage::LoadString(const std::string& key, const std::string& defaultValue) {
    return Engine::Preferences::GetString(key, defaultValue);
}
void Storage::SaveBool(const std::string& key, bool value) {
    SaveInt(key, value ? 1 : 0);
}
// Any stored int other than 1, such as 2, reads as false even when defaultValue is true.
bool Storage::LoadBool(const std::string& key, bool defaultValue) {
    return LoadInt(key, defaultValue ? 1 : 0) == 1;
}
void Storage::DeleteKey(const std::string& key) {
    Engine::Preferences::DeleteKey(key);
}

const std::string& Storage::SavePath() {
    auto& s = S();
    if (!s.savePath) s.savePath = *Engine::DataPath(kSaveFileName);
    return *s.savePath;
}

std::string& Storage::SaveTextBuffer() {
    return S().saveText;
}

// Ends the life of the string an earlier SavePath() returned, so a reference to it must not be
// kept across this call. The text buffer stays, as it depends on neither the path nor the flag.
void Storage::Reset() {
    auto& s = S();
    s.savePath.reset();
    s.damagedInPlace = false;
}

void Storage::Clear() {
    const std::string& path = SavePath();
    if (!Engine::File::Exists(path)) {
        Engine::Log::Info("[Storage] there is no save file in " + path);
        return;
    }
    if (!Engine::File::Delete(path)) {
        // Copied first, because building the message may itself change errno.
        const int error = errno;
        throw StorageError(fmt::format("cannot delete {} ({})", path, ErrnoText(error)));
    }
    // The damaged file went with the deletion, so the next save has nothing to move aside.
    S().damagedInPlace = false;
}

void Storage::WriteSaveFile(std::string_view bytes) {
    const std::string& path = SavePath();
    auto& s = S();
    if (s.damagedInPlace) {
        int error = 0;
        auto aside = MoveAside(path, error);
        // ENOENT means the damaged file is already gone, so there is nothing to protect and the
        // save goes ahead. With another error, such as EACCES, this throws before the write and
        // leaves the flag set, so the next save tries the rename again.
        if (!aside && error != ENOENT) {
            std::string problem =
                fmt::format("{} is damaged and still cannot be moved aside ({}); not saving over it", path,
                            ErrnoText(error));
            Engine::Log::Error("[Storage] " + problem);
            throw StorageError(problem);
        }
        if (aside) Engine::Log::Warning(fmt::format("[Storage] moved the damaged save file to {}", *aside));
        s.damagedInPlace = false;
    }
    Engine::WriteResult result = Engine::AtomicWrite(path, bytes);
    if (!result) {
        Engine::Log::Error("[Storage] the save failed: " + result.Error);
        throw StorageError(result.Error);
    }
}

bool Storage::SaveFileExists() {
    return Engine::File::Exists(SavePath());
}

std::optional<std::string> Storage::ReadSaveFile() {
    const std::string& path = SavePath();
    auto content = Engine::File::ReadAllText(path);
    if (content) return content;
    const int error = errno;
    // The file may vanish between Load's existence check and the read. That counts as having no
    // save, and Load then returns a fresh record instead of an error.
    if (error == ENOENT || !Engine::File::Exists(path)) return std::nullopt;
    throw StorageError(fmt::format("cannot read {} ({})", path, ErrnoText(error)));
}

std::optional<Engine::Json::Value> Storage::ParseSaveText(const std::string& text) {
    // Blank text never reaches the parser, so a file of zero bytes or only line feeds gives an
    // empty result and stays where it is, rather than being set aside as damaged.
    if (IsBlank(text)) {
        Engine::Log::Warning(fmt::format("[Storage] {} is empty; it holds no save", SavePath()));
        return std::nullopt;
    }
    Engine::Json::Value value = Engine::Json::Parse(text);
    if (value.is_null()) return std::nullopt;
    return value;
}

void Storage::SetAsideDamaged(const std::string& reason) {
    const std::string& path = SavePath();
    int error = 0;
    if (auto aside = MoveAside(path, error)) {
        Engine::Log::Warning(
            fmt::format("[Storage] {} cannot be read ({}); kept it as {}", path, reason, *aside));
        throw DamagedSaveError(fmt::format("{} cannot be read: {}", path, reason), *aside);
    }
    // Set before the throw, so the block holds even if the caller catches the error and saves a
    // fresh record. The empty KeptAt() tells that caller the file has not moved.
    S().damagedInPlace = true;
    Engine::Log::Error(
        fmt::format("[Storage] {} cannot be read ({}) and cannot be moved aside ({}); no save will "
                    "replace it until it can",
                    path, reason, ErrnoText(error)));
    throw DamagedSaveError(fmt::format("{} cannot be read: {}", path, reason), "");
}

}  // namespace Framework::Data
