#pragma once
// The few POSIX file operations the storage helpers use, behind an interface so tests can fail any of them.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Calls follow POSIX: a failure returns -1 (or false / nullopt) and leaves the reason in errno.
// Implementations must be safe to call from several threads at once.
class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    // open(2): a descriptor, or -1.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    // write(2): may write fewer bytes than asked and may fail with EINTR; callers loop.
    virtual ssize_t Write(int fd, const void* data, size_t size) = 0;
    // fsync(2): 0, or -1. A failure means the bytes may not be on disk.
    virtual int Fsync(int fd) = 0;
    // close(2): 0, or -1. The descriptor is gone either way; never close it twice.
    virtual int Close(int fd) = 0;
    // rename(2): replaces `to` in one step.
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    // Opens the folder and fsyncs it so a rename inside it is durable: 0, or -1.
    virtual int SyncDirectory(const std::string& folder) = 0;
    // unlink(2): 0, or -1.
    virtual int Unlink(const std::string& path) = 0;
    // The whole content of a regular file, or nullopt.
    virtual std::optional<std::string> ReadAll(const std::string& path) = 0;
    // True when something exists at the path (false with errno on a failed look-up too).
    virtual bool Exists(const std::string& path) = 0;
    // The entry names of a folder without "." and "..", in no particular order; nullopt on failure.
    virtual std::optional<std::vector<std::string>> List(const std::string& folder) = 0;
};

// The real file system. Stateless.
class PosixFileSystem final : public IFileSystem {
public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Write(int fd, const void* data, size_t size) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int SyncDirectory(const std::string& folder) override;
    int Unlink(const std::string& path) override;
    std::optional<std::string> ReadAll(const std::string& path) override;
    bool Exists(const std::string& path) override;
    std::optional<std::vector<std::string>> List(const std::string& folder) override;
};

class FileSystem {
public:
    // The file system the storage helpers use when none is passed: the real one unless a test
    // replaced it in the live context (and the real one when no context is live). Any thread.
    static IFileSystem& Default();
    // Replaces the default for the live context (tests); nullptr restores the real one, and so does
    // the end of the context. The caller keeps `fs` alive until then, and must not swap it while
    // other threads are writing files. Needs a live context.
    static void SetDefault(IFileSystem* fs);
    // The real file system, whatever the default is (for wrappers).
    static PosixFileSystem& Real();
};

}  // namespace Engine
