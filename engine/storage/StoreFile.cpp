/*
 * Moves one JSON object between disk and memory for the key-value stores, through whichever file
 * system the caller passes in. Load reads and checks the text and hands a damaged file to
 * SetAside, so the caller starts empty while the old bytes stay on disk. Save replaces the whole
 * file.
 */
#include "engine/storage/StoreFile.h"

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"

namespace Engine::StoreFile {

std::optional<nlohmann::json> Load(const std::string& path, IFileSystem& fs, std::string_view tag) {
    auto text = File::ReadAllText(path, fs);
    if (!text) {
        // errno still holds the read's failure here; a call placed in between could overwrite it
        // and turn a missing file into a warning.
        if (errno != ENOENT)
            Log::Warning(fmt::format("{} cannot read {} ({}); starting empty", tag, path,
                                     std::generic_category().message(errno)));
        return std::nullopt;
    }
    // Parse errors quote the text around the fault, which may be a secret: they are never shown.
    auto content = nlohmann::json::parse(*text, nullptr, false);
    // Valid JSON of another shape, such as [1], counts as damaged too.
    if (content.is_discarded() || !content.is_object()) {
        SetAside(path, fs, tag);
        return std::nullopt;
    }
    return content;
}

void SetAside(const std::string& path, IFileSystem& fs, std::string_view tag) {
    // "prefs.json" becomes "prefs.json.bad", out of reach of the next Save to `path`.
    std::string aside = path + ".bad";
    if (fs.Rename(path, aside) == 0)
        Log::Warning(fmt::format("{} {} is damaged; moved it to {} and starting empty", tag, path, aside));
    else
        Log::Warning(fmt::format("{} {} is damaged and could not be moved aside ({}); starting empty", tag,
                                 path, std::generic_category().message(errno)));
}

bool Save(const std::string& path, const nlohmann::json& content, IFileSystem& fs, std::string_view tag) {
    // Invalid UTF-8 in a value becomes U+FFFD rather than an exception.
    auto result =
        AtomicWrite(path, content.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", fs);
    if (!result) Log::Error(fmt::format("{} {}", tag, result.Error));
    return result.Ok;
}

}  // namespace Engine::StoreFile
