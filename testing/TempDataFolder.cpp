/*
 * Makes a uniquely named folder, points the engine's data path at it and resets both stores; the
 * destructor clears all of this again. Live objects form a chain through previous_, so they must
 * be destroyed in the reverse order of their making.
 */
#include "testing/TempDataFolder.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"

namespace Engine::Testing {
namespace {
const TempDataFolder* current = nullptr;
}  // namespace

const TempDataFolder* TempDataFolder::Current() { return current; }

TempDataFolder::TempDataFolder() : previous_(current) {
    // Set before the folder is made, so a failed one is current too, with an empty path.
    current = this;
    std::error_code ignored;
    std::string base = std::filesystem::temp_directory_path(ignored).string();
    if (base.empty()) base = "/tmp";
    std::string pattern = base + "/boltwick-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable,
    // null-terminated buffer.
    buffer.push_back('\0');
    // mkdtemp makes the folder 0700, as the engine wants its data folder.
    if (::mkdtemp(buffer.data()) == nullptr) {
        ADD_FAILURE() << "cannot make a temporary data folder under " << base;
        return;
    }
    path_ = buffer.data();
    Application::SetPersistentDataPath(path_);
    Preferences::Reset();
    CredentialStore::Reset();
}

TempDataFolder::~TempDataFolder() {
    current = previous_;
    Preferences::Reset();
    Preferences::SetFileSystem(nullptr);
    CredentialStore::Reset();
    CredentialStore::SetFileSystem(nullptr);
    // Empty means the default folder again; nothing of this test's folder survives it.
    Application::SetPersistentDataPath("");
    if (!path_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
}

}  // namespace Engine::Testing
