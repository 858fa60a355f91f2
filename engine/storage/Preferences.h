#pragma once
// Typed key-value preferences kept in "prefs.json" in the persistent data folder, loaded on first
// use in each engine context. Main-thread API (internally locked). Values are never logged.
#include <cstdint>
#include <string>

#include "engine/storage/FileSystem.h"

namespace Engine {

class Preferences {
public:
    // Setters store the value and write the file atomically before returning; false when the write
    // failed (logged without the value; the value stays in memory and the next change retries).
    static bool SetInt(const std::string& key, int32_t value);
    static bool SetFloat(const std::string& key, float value);
    static bool SetString(const std::string& key, const std::string& value);

    // Getters answer `defaultValue` when the key is missing or was written as another type.
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    // Reads back exactly the bits that were set (NaN payloads and -0 included).
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    // A missing key is no error.
    static bool DeleteKey(const std::string& key);
    // Removes every preference; the credential store is not touched.
    static bool DeleteAll();

    // Forgets what is in memory; the next call loads the file again from the current data folder (tests).
    static void Reset();
    // The file system to use from now on, until the context ends; nullptr means FileSystem::Default()
    // (tests). Pair with Reset() when the new one should also serve the next load. The caller keeps
    // `fs` alive while it is set.
    static void SetFileSystem(IFileSystem* fs);
};

}  // namespace Engine
