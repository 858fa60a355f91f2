#pragma once
// The shared file handling of the small key-value stores (preferences, credentials). Internal to storage.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/FileSystem.h"

namespace Engine::StoreFile {

// The JSON object stored at `path`; nullopt when there is none to use. A missing file is silent; an
// unreadable one logs a warning; one that is not a JSON object is set aside (see SetAside).
// `tag` starts every log line ("[Preferences]"). Nothing from the content is ever logged.
std::optional<nlohmann::json> Load(const std::string& path, IFileSystem& fs, std::string_view tag);

// Renames a damaged store file to `path` + ".bad" (replacing an older one) and logs a warning.
void SetAside(const std::string& path, IFileSystem& fs, std::string_view tag);

// Writes `content` atomically; on failure logs an error naming the file only and returns false.
bool Save(const std::string& path, const nlohmann::json& content, IFileSystem& fs, std::string_view tag);

}  // namespace Engine::StoreFile
