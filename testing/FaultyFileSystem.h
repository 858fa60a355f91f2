#pragma once
// A file system for tests: passes every call to the real one, but fails the calls it is told to,
// and can cut writes short or interrupt them.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <vector>

#include "engine/storage/FileSystem.h"

namespace Engine::Testing {

class FaultyFileSystem final : public IFileSystem {
public:
    enum class Op { Open, Write, Fsync, Close, Rename, SyncDirectory, Unlink, ReadAll, Exists, List };

    // The n-th call (from 1, counted from now) among the given kinds fails with `error` instead of
    // reaching the disk; an empty list counts every call. Each rule fires once; several may be set.
    // A failed Close still closes the descriptor, as close(2) does.
    void FailNth(std::initializer_list<Op> kinds, int n, int error = EIO);
    // Every write passes at most this many bytes on (0: no limit).
    void LimitWriteSize(size_t maxBytes);
    // The first write and every `every`-th one after it fail with EINTR having written nothing
    // (`every` is 2 or more, so writes still progress; 0 turns this off).
    void InterruptWrites(int every);
    // Drops every rule and limit and restarts the counts.
    void Clear();

    // Calls made so far (since construction or Clear()) of one kind, or of every kind.
    int Calls(Op kind) const;
    int Calls() const;
    // How many injected failures fired (interruptions not included).
    int FailuresInjected() const;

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

private:
    struct Rule {
        unsigned kinds;  // bit per Op
        int remaining;
        int error;
    };
    // Counts the call; the errno to fail it with, or 0 to let it through.
    int Enter(Op kind);

    mutable std::mutex mutex_;
    std::vector<Rule> rules_;
    std::array<int, 10> calls_{};  // one per Op
    size_t maxWrite_ = 0;
    int interruptEvery_ = 0;
    int failures_ = 0;
};

}  // namespace Engine::Testing
