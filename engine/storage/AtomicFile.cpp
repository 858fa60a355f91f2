/*
 * Replaces whole files so that the path holds either the old content or the new, never a mix.
 * AtomicWrite splits the path, creates a temporary beside the target, fills it through WriteFully,
 * then syncs, closes and renames it; a failed step comes back as a WriteResult built by Failure.
 * The File writers are thin layers over it, and the readers hand on what IFileSystem returns. The
 * name suffix ties AtomicWrite to RemoveLeftoverTemporaries, which recognises unfinished writes by
 * name alone.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

#include <fmt/format.h>

#include "engine/base/Application.h"
#include "engine/base/Log.h"

namespace Engine {
namespace {

constexpr std::string_view kTempSuffix = ".atomic-tmp";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct PathParts {
    std::string folder;
    std::string name;
};

// Splits at the last slash: "saves/a.json" gives "saves" and "a.json", "/a.json" gives "/" and
// "a.json", and a bare "a.json" gets "." so that there is a folder to sync. "saves/" leaves the
// name empty, which AtomicWrite refuses.
PathParts SplitPath(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Unique within the process, across contexts too; the pid keeps apart the leftovers of an earlier run.
std::atomic<unsigned> tempCounter{0};

// Stays in the target's folder because rename cannot move a file between file systems. For
// "saves/a.json", process 41 and counter 0 the result is "saves/a.json.41-0.atomic-tmp".
std::string TempPath(const PathParts& parts) {
    auto counter = tempCounter++;
    return fmt::format("{}/{}.{}-{}{}", parts.folder, parts.name, ::getpid(), counter, kTempSuffix);
}

WriteResult Failure(const std::string& path, std::string_view step, int error) {
    return {false,
            fmt::format("could not write {}: {} ({})", path, step, std::generic_category().message(error))};
}

// 0 once every byte is written, else the errno of the failed write.
int WriteFully(IFileSystem& fs, int fd, std::string_view bytes) {
    const char* next = bytes.data();
    size_t left = bytes.size();
    // Short writes are normal: if 4 of 10 bytes go out, next moves on by 4 and left drops to 6.
    // Empty input skips the loop and counts as success.
    while (left > 0) {
        ssize_t n = fs.Write(fd, next, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        // A write that makes no progress would loop forever.
        if (n == 0) return EIO;
        next += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace

WriteResult AtomicWrite(const std::string& path, std::string_view bytes, IFileSystem& fs) {
    PathParts parts = SplitPath(path);
    if (parts.name.empty()) return Failure(path, "not a file path", EINVAL);

    std::string temp;
    int fd = -1;
    // O_EXCL never reuses a stranger's file; a leftover with our name just means another try.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = TempPath(parts);
        fd = fs.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Only a name clash is worth another name; any other error would most likely just repeat.
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Failure(path, "cannot create the temporary file", errno);

    // The error comes in by value, so errno is read before Close and Unlink can overwrite it.
    auto abandon = [&](std::string_view step, int error, bool stillOpen) {
        if (stillOpen) fs.Close(fd);
        fs.Unlink(temp);
        return Failure(path, step, error);
    };
    if (int error = WriteFully(fs, fd, bytes)) return abandon("write failed", error, true);
    if (fs.Fsync(fd) != 0) return abandon("fsync failed", errno, true);
    // Passes false because the descriptor is already given up; closing the number again could hit
    // a file another thread has just opened.
    if (fs.Close(fd) != 0) return abandon("close failed", errno, false);
    if (fs.Rename(temp, path) != 0) return abandon("rename failed", errno, false);
    // The rename has used up the temporary's name, so there is nothing left to abandon.
    if (fs.SyncDirectory(parts.folder) != 0) return Failure(path, "fsync of the folder failed", errno);
    return {true, {}};
}

bool IsAtomicWriteTemporary(std::string_view fileName) {
    return fileName.size() > kTempSuffix.size() &&
           fileName.substr(fileName.size() - kTempSuffix.size()) == kTempSuffix;
}

int RemoveLeftoverTemporaries(const std::string& folder, IFileSystem& fs) {
    auto names = fs.List(folder);
    if (!names) return 0;
    int removed = 0;
    for (const auto& name : *names)
        if (IsAtomicWriteTemporary(name) && fs.Unlink(folder + "/" + name) == 0) ++removed;
    if (removed > 0)
        Log::Info(fmt::format("[Storage] removed {} unfinished temporary files in {}", removed, folder));
    return removed;
}

bool File::Exists(const std::string& path, IFileSystem& fs) {
    return fs.Exists(path);
}

std::optional<std::string> File::ReadAllText(const std::string& path, IFileSystem& fs) {
    auto text = fs.ReadAll(path);
    // compare clamps the length, so a text shorter than the three mark bytes, even an empty one,
    // simply does not match.
    if (text && text->compare(0, kByteOrderMark.size(), kByteOrderMark) == 0)
        text->erase(0, kByteOrderMark.size());
    return text;
}

std::optional<std::vector<uint8_t>> File::ReadAllBytes(const std::string& path, IFileSystem& fs) {
    auto bytes = fs.ReadAll(path);
    if (!bytes) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

WriteResult File::WriteAllText(const std::string& path, std::string_view text, IFileSystem& fs) {
    return AtomicWrite(path, text, fs);
}

WriteResult File::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, IFileSystem& fs) {
    return AtomicWrite(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), fs);
}

bool File::Delete(const std::string& path, IFileSystem& fs) {
    return fs.Unlink(path) == 0 || errno == ENOENT;
}

bool IsPlainFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; built from the bare literal, the view would
    // end before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::string> DataPath(std::string_view name) {
    if (!IsPlainFileName(name)) return std::nullopt;
    std::string folder = Application::PersistentDataPath();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder + std::string(name);
}

}  // namespace Engine
