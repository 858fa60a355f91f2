#pragma once
// A fresh data folder for one test: made owner-only under the system's temporary folder, set as the
// persistent data folder, with the preference and credential stores reloading from it. Removed, with
// everything in it, when the object goes.
#include <string>

namespace Engine::Testing {

class TempDataFolder {
public:
    // Fails the running test (and leaves Path() empty) when the folder cannot be made.
    TempDataFolder();
    // Removes the folder, resets both stores (their injected file systems too) and returns the
    // persistent data folder to its default.
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The folder of the test running now, or nullptr.
    static const TempDataFolder* Current();
    // Path() joined with a file name.
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    const TempDataFolder* previous_ = nullptr;
};

}  // namespace Engine::Testing
