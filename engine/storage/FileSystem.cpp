/*
 * Carries out the IFileSystem operations with POSIX calls and picks the file system that storage
 * helpers get by default. The simple operations pass straight through; those that open a
 * descriptor or stream of their own close it before returning and put back the errno of the real
 * failure, because callers such as KeyValueFileBase::ReadObject decide by it. Default asks the
 * live context's storage state first and falls back to the one real object.
 */
#include "engine/storage/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/storage/StoragePart.h"
#include "engine/storage/StorageState.h"

namespace Engine {

int PosixFileSystem::Open(const std::string& path, int flags, mode_t mode) {
    return ::open(path.c_str(), flags, mode);
}

ssize_t PosixFileSystem::Write(int fd, const void* data, size_t size) {
    return ::write(fd, data, size);
}

int PosixFileSystem::Fsync(int fd) {
    return ::fsync(fd);
}

int PosixFileSystem::Close(int fd) {
    return ::close(fd);
}

int PosixFileSystem::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int PosixFileSystem::SyncDirectory(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    int result = ::fsync(fd);
    // close may change errno, so the value fsync left is kept across it.
    int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

int PosixFileSystem::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

namespace {

// The hint only saves reallocations; the end is found by a read of 0 bytes. A file that grew after
// its size was taken, or one that reports size 0, is therefore still read in full.
std::optional<std::string> ReadToEnd(int fd, size_t sizeHint) {
    std::string bytes;
    bytes.reserve(sizeHint);
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

std::optional<std::string> PosixFileSystem::ReadAll(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> content;
    struct stat st {};
    // The type is checked on the open descriptor, so it describes the very file being read even if
    // the path is renamed meanwhile. Anything but a regular file gives nullopt with EISDIR,
    // whatever its actual kind.
    if (::fstat(fd, &st) == 0) {
        if (S_ISREG(st.st_mode))
            content = ReadToEnd(fd, static_cast<size_t>(st.st_size));
        else
            errno = EISDIR;
    }
    int saved = errno;
    ::close(fd);
    errno = saved;
    return content;
}

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool PosixFileSystem::Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::optional<std::vector<std::string>> PosixFileSystem::List(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return std::nullopt;
    std::vector<std::string> names;
    // readdir on a stream of our own is safe across threads; errno tells an error from the end.
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        // Storing a name may allocate and disturb errno, so it is cleared again before the next
        // readdir.
        errno = 0;
    }
    int saved = errno;
    ::closedir(dir);
    if (saved != 0) {
        errno = saved;
        return std::nullopt;
    }
    return names;
}

namespace {
// Stateless, so one serves the whole process.
PosixFileSystem realFileSystem;
}  // namespace

PosixFileSystem& FileSystem::Real() { return realFileSystem; }

IFileSystem& FileSystem::Default() {
    // Files may be read and written with no context live (tools, the server): the real file system then.
    auto* part = static_cast<Detail::StorageState*>(Detail::PartOrNull(ContextSlot::Storage));
    // Loaded once into a local, so the null check and the use see the same pointer.
    IFileSystem* fs = part != nullptr ? part->defaultFileSystem.load() : nullptr;
    return fs != nullptr ? *fs : Real();
}

void FileSystem::SetDefault(IFileSystem* fs) {
    Detail::Storage().defaultFileSystem.store(fs);
}

std::unique_ptr<ContextPart> Detail::MakeStoragePart() {
    return std::make_unique<StorageState>();
}

}  // namespace Engine
