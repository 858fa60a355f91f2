#pragma once
// Whole-file reads and crash-safe whole-file writes, and names inside the data folder.
// Everything here is safe on worker threads: no shared mutable state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/FileSystem.h"

namespace Engine {

// Outcome of a write. Error names the file and the failed step, never the content.
struct [[nodiscard]] WriteResult {
    bool Ok = false;
    std::string Error;
    explicit operator bool() const { return Ok; }
};

// Replaces the file at `path` with `bytes`: a temporary in the same folder, every byte written, fsync,
// checked close, rename over the target, fsync of the folder. New files are owner-only (0600).
// On failure the old file is still whole, the temporary is gone, and nothing is thrown. A failed
// folder fsync is reported as a failure although the new content is already in place.
WriteResult AtomicWrite(const std::string& path, std::string_view bytes,
                        IFileSystem& fs = FileSystem::Default());

// True for the names of AtomicWrite's temporaries.
bool IsAtomicWriteTemporary(std::string_view fileName);

// Deletes the temporaries a crashed AtomicWrite left in `folder`; returns how many went.
// Call at start-up, before anything writes in that folder: it would also delete a write in flight.
int RemoveLeftoverTemporaries(const std::string& folder, IFileSystem& fs = FileSystem::Default());

// Whole-file helpers in any folder the caller names; writes go through AtomicWrite.
class File {
public:
    // True when something exists at the path.
    static bool Exists(const std::string& path, IFileSystem& fs = FileSystem::Default());
    // The file as text with a leading UTF-8 byte-order mark dropped; nullopt when missing or unreadable.
    static std::optional<std::string> ReadAllText(const std::string& path,
                                                  IFileSystem& fs = FileSystem::Default());
    // The file's bytes exactly as stored; nullopt when missing or unreadable.
    static std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path,
                                                            IFileSystem& fs = FileSystem::Default());
    // Writes UTF-8 text (no byte-order mark is added) atomically.
    static WriteResult WriteAllText(const std::string& path, std::string_view text,
                                    IFileSystem& fs = FileSystem::Default());
    static WriteResult WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes,
                                     IFileSystem& fs = FileSystem::Default());
    // Removes the file; true when it is gone afterwards (a missing file counts as gone).
    static bool Delete(const std::string& path, IFileSystem& fs = FileSystem::Default());
};

// True for a plain file name: not empty, not "." or "..", and without '/', '\\' or NUL.
bool IsPlainFileName(std::string_view name);

// The persistent data folder joined with a plain file name; nullopt for any other name.
// Every path built from remote data goes through here.
std::optional<std::string> DataPath(std::string_view name);

}  // namespace Engine
