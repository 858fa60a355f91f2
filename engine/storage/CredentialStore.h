#pragma once
// Secrets by name (the account token) in an owner-only file of their own beside the preferences.
// No encryption: a key built into the program would protect nothing, so the privacy is the file's
// permissions (0600 in the 0700 data folder). A platform keyring may stand behind this API later.
// Loaded on first use in each engine context. Main-thread API (internally locked). Values are never
// logged nor put into error texts.
#include <optional>
#include <string>

#include "engine/storage/FileSystem.h"

namespace Engine {

class CredentialStore {
public:
    // The text stored under `name`, or nullopt when there is none.
    static std::optional<std::string> Get(const std::string& name);
    // Stores the text and writes the file atomically before returning; false when the write failed
    // (the value stays in memory and the next change retries).
    static bool Set(const std::string& name, const std::string& value);
    // Removes the text; a missing name is no error.
    static bool Clear(const std::string& name);

    // Forgets what is in memory; the next call loads the file again from the current data folder (tests).
    static void Reset();
    // The file system to use from now on, until the context ends; nullptr means FileSystem::Default() (tests).
    static void SetFileSystem(IFileSystem* fs);
};

}  // namespace Engine
