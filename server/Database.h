#pragma once
// The server's SQLite store: one file, WAL journal, synchronous FULL (a change is on disk before
// it is answered), the schema made and migrated when it opens. Reads use a pool of reader
// connections, each read in a transaction of its own, so readers never wait for writers.
//
// Writes go to one writer thread, which commits them in groups: the changes waiting when it
// starts a transaction each run inside a savepoint of their own, then one commit (one fsync)
// makes the whole group durable. A change that fails rolls back to its savepoint and leaves
// the others alone; a failed commit fails every change of the group. So each change still
// applies all or nothing, but concurrent changes share the disk's flush instead of queueing
// for one each. Safe on any thread; a change must not itself call Write (a contract check).
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "server/Sqlite.h"

namespace Boltwick::Server {

class Database {
public:
    // The schema version this build writes; a file of a newer version is refused.
    static constexpr int SchemaVersion = 1;
    // The most changes one commit takes.
    static constexpr std::size_t MaxGroup = 256;

    // Opens (or creates) the database file and brings its schema to SchemaVersion. Throws
    // SqliteError, or std::runtime_error for a file of a newer schema.
    explicit Database(const std::string& path);
    // Finishes the changes already handed over, then closes.
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs change(Connection&) on the writer and returns its result once it is committed. An
    // exception from change undoes what it did and is rethrown here; a failed commit (a failed
    // fsync) throws SqliteError and nothing of the change is applied.
    template <class F>
    auto Write(F&& change) -> std::invoke_result_t<F&, Connection&> {
        using R = std::invoke_result_t<F&, Connection&>;
        if constexpr (std::is_void_v<R>) {
            Job job{[&](Connection& c) { change(c); }};
            Submit(job);
        } else {
            std::optional<R> result;
            Job job{[&](Connection& c) { result.emplace(change(c)); }};
            Submit(job);
            return std::move(*result);
        }
    }

    // Runs read(Connection&) inside one read transaction on a pooled reader: a consistent
    // snapshot of what is committed, never blocked by the writer.
    template <class F>
    auto Read(F&& read) -> std::invoke_result_t<F&, Connection&> {
        Lease lease(*this);
        RunStatement(*lease.connection, "BEGIN");
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<F&, Connection&>>) {
                read(*lease.connection);
                RunStatement(*lease.connection, "COMMIT");
            } else {
                auto result = read(*lease.connection);
                RunStatement(*lease.connection, "COMMIT");
                return result;
            }
        } catch (...) {
            Rollback(*lease.connection);
            throw;
        }
    }

    const std::string& Path() const { return path_; }

private:
    struct Job {
        explicit Job(std::function<void(Connection&)> change) : run(std::move(change)) {}
        std::function<void(Connection&)> run;
        std::exception_ptr error;
        bool done = false;
    };

    struct Lease {
        explicit Lease(Database& db);
        ~Lease();
        Database& db;
        std::unique_ptr<Connection> connection;
    };

    static void RunStatement(Connection& c, const char* sql);
    static void Rollback(Connection& c) noexcept;
    void Migrate();
    void Submit(Job& job);
    void WriterLoop();
    void Commit(std::vector<Job*>& group);

    std::string path_;
    std::unique_ptr<Connection> writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<Connection>> idleReaders_;

    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Job*> queue_;
    bool stopping_ = false;
    std::thread writerThread_;
};

}  // namespace Boltwick::Server
