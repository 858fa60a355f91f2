/*
 * Puts counted, scripted failures in front of the real file system. An overridden call first goes
 * through Enter, which counts it under the lock and picks an error; with one, the call sets errno
 * and returns its failure value, otherwise it goes on to the real file system. Write then also
 * applies the interruptions and the size limit.
 */
#include "testing/FaultyFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <numeric>

namespace Engine::Testing {
namespace {

unsigned Bit(FaultyFileSystem::Op kind) {
    return 1u << static_cast<unsigned>(kind);
}

IFileSystem& Real() {
    return FileSystem::Real();
}

}  // namespace

void FaultyFileSystem::FailNth(std::initializer_list<Op> kinds, int n, int error) {
    unsigned mask = 0;
    for (Op kind : kinds) mask |= Bit(kind);
    std::lock_guard lock(mutex_);
    // {Write, Fsync} gives bits 2 and 4, so mask 6; with n = 2, a write followed by an fsync fails
    // the fsync.
    rules_.push_back({mask == 0 ? ~0u : mask, n, error});
}

void FaultyFileSystem::LimitWriteSize(size_t maxBytes) {
    std::lock_guard lock(mutex_);
    maxWrite_ = maxBytes;
}

void FaultyFileSystem::InterruptWrites(int every) {
    std::lock_guard lock(mutex_);
    // With 1, each write would be interrupted and a caller that retries on EINTR would not get on,
    // so values below 2 turn it off.
    interruptEvery_ = every >= 2 ? every : 0;
}

void FaultyFileSystem::Clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
    calls_.fill(0);
    maxWrite_ = 0;
    interruptEvery_ = 0;
    failures_ = 0;
}

int FaultyFileSystem::Calls(Op kind) const {
    std::lock_guard lock(mutex_);
    return calls_[static_cast<size_t>(kind)];
}

int FaultyFileSystem::Calls() const {
    std::lock_guard lock(mutex_);
    return std::accumulate(calls_.begin(), calls_.end(), 0);
}

int FaultyFileSystem::FailuresInjected() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

int FaultyFileSystem::Enter(Op kind) {
    std::lock_guard lock(mutex_);
    ++calls_[static_cast<size_t>(kind)];
    int error = 0;
    // A rule past its call keeps counting below zero, so it does not fire twice. Rules due on the
    // same call are all spent, the earliest added gives the error, and it counts as one failure.
    for (Rule& rule : rules_)
        if ((rule.kinds & Bit(kind)) && --rule.remaining == 0 && error == 0) error = rule.error;
    if (error != 0) ++failures_;
    return error;
}

int FaultyFileSystem::Open(const std::string& path, int flags, mode_t mode) {
    if (int error = Enter(Op::Open)) {
        errno = error;
        return -1;
    }
    return Real().Open(path, flags, mode);
}

ssize_t FaultyFileSystem::Write(int fd, const void* data, size_t size) {
    if (int error = Enter(Op::Write)) {
        errno = error;
        return -1;
    }
    size_t limit = 0;
    {
        std::lock_guard lock(mutex_);
        // Enter has already counted this write, hence the minus one: with every = 3, writes 1, 4
        // and 7 are interrupted.
        if (interruptEvery_ > 0 && (calls_[static_cast<size_t>(Op::Write)] - 1) % interruptEvery_ == 0) {
            errno = EINTR;
            return -1;
        }
        limit = maxWrite_;
    }
    return Real().Write(fd, data, limit > 0 ? std::min(size, limit) : size);
}

int FaultyFileSystem::Fsync(int fd) {
    if (int error = Enter(Op::Fsync)) {
        errno = error;
        return -1;
    }
    return Real().Fsync(fd);
}

int FaultyFileSystem::Close(int fd) {
    if (int error = Enter(Op::Close)) {
        // The descriptor is closed first, since the real call may change errno, and the injected
        // error must be what the caller reads.
        Real().Close(fd);
        errno = error;
        return -1;
    }
    return Real().Close(fd);
}

int FaultyFileSystem::Rename(const std::string& from, const std::string& to) {
    if (int error = Enter(Op::Rename)) {
        errno = error;
        return -1;
    }
    return Real().Rename(from, to);
}

int FaultyFileSystem::SyncDirectory(const std::string& folder) {
    if (int error = Enter(Op::SyncDirectory)) {
        errno = error;
        return -1;
    }
    return Real().SyncDirectory(folder);
}

int FaultyFileSystem::Unlink(const std::string& path) {
    if (int error = Enter(Op::Unlink)) {
        errno = error;
        return -1;
    }
    return Real().Unlink(path);
}

std::optional<std::string> FaultyFileSystem::ReadAll(const std::string& path) {
    if (int error = Enter(Op::ReadAll)) {
        errno = error;
        return std::nullopt;
    }
    return Real().ReadAll(path);
}

bool FaultyFileSystem::Exists(const std::string& path) {
    if (int error = Enter(Op::Exists)) {
        errno = error;
        return false;
    }
    return Real().Exists(path);
}

std::optional<std::vector<std::string>> FaultyFileSystem::List(const std::string& folder) {
    if (int error = Enter(Op::List)) {
        errno = error;
        return std::nullopt;
    }
    return Real().List(folder);
}

}  // namespace Engine::Testing
