/*
 * Opens the SQLite file, brings its tables up to date and then runs all changes on one writer
 * thread, while reads borrow connections from a pool. A caller queues a pointer to its job and
 * sleeps; the writer takes a batch, runs it in one transaction, stores errors in the jobs and
 * wakes the callers. The queue, the stop flag and the done flags are guarded by queueMutex_, the
 * idle readers by readersMutex_. The writer connection belongs to the constructor until the thread
 * starts, and to that thread afterwards.
 */
#include "server/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Assert.h"

namespace Boltwick::Server {

namespace {

// Each entry brings the schema from its index to the next version, in one transaction.
const char* const Migrations[] = {
    // 0 -> 1: the first schema.
    R"sql(
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    email TEXT NOT NULL,
    email_key TEXT NOT NULL UNIQUE,
    username TEXT NOT NULL,
    username_key TEXT NOT NULL UNIQUE,
    password_hash BLOB NOT NULL,
    password_salt BLOB NOT NULL,
    password_iterations INTEGER NOT NULL,
    first_name TEXT NOT NULL DEFAULT '',
    last_name TEXT NOT NULL DEFAULT '',
    next_instance INTEGER NOT NULL DEFAULT 1,
    created_at INTEGER NOT NULL
);
CREATE TABLE sessions (
    token_hash BLOB PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX sessions_by_user ON sessions(user_id);
CREATE TABLE profiles (
    user_id INTEGER PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
    soft_money INTEGER NOT NULL DEFAULT 0,
    hard_money INTEGER NOT NULL DEFAULT 0,
    level INTEGER NOT NULL DEFAULT 1,
    exp INTEGER NOT NULL DEFAULT 0,
    exp_min_range INTEGER NOT NULL DEFAULT 0,
    exp_max_range INTEGER NOT NULL DEFAULT 0,
    progress INTEGER NOT NULL DEFAULT 0,
    completed_race INTEGER NOT NULL DEFAULT 0,
    completed_distance INTEGER NOT NULL DEFAULT 0,
    win_races INTEGER NOT NULL DEFAULT 0,
    subscribers_from_cars INTEGER NOT NULL DEFAULT 0,
    subscribers_from_racing INTEGER NOT NULL DEFAULT 0,
    tuning_speed_bonus INTEGER NOT NULL DEFAULT 0,
    subscribers_bonus INTEGER NOT NULL DEFAULT 0,
    revenue_bonus INTEGER NOT NULL DEFAULT 0,
    revenue_per_day INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE things (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    instance_id INTEGER NOT NULL,
    kind INTEGER NOT NULL,
    catalogue_id INTEGER NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, instance_id)
) WITHOUT ROWID;
CREATE INDEX things_by_kind ON things(user_id, kind, instance_id);
CREATE TABLE car_looks (
    user_id INTEGER NOT NULL,
    instance_id INTEGER NOT NULL,
    paint_r REAL NOT NULL,
    paint_g REAL NOT NULL,
    paint_b REAL NOT NULL,
    paint_a REAL NOT NULL,
    drive_type INTEGER NOT NULL,
    PRIMARY KEY (user_id, instance_id),
    FOREIGN KEY (user_id, instance_id) REFERENCES things(user_id, instance_id) ON DELETE CASCADE
) WITHOUT ROWID;
CREATE TABLE mounts (
    user_id INTEGER NOT NULL,
    part_instance INTEGER NOT NULL,
    car_instance INTEGER NOT NULL,
    PRIMARY KEY (user_id, part_instance),
    FOREIGN KEY (user_id, part_instance) REFERENCES things(user_id, instance_id) ON DELETE CASCADE,
    FOREIGN KEY (user_id, car_instance) REFERENCES things(user_id, instance_id) ON DELETE CASCADE
) WITHOUT ROWID;
CREATE INDEX mounts_by_car ON mounts(user_id, car_instance);
CREATE TABLE runs (
    uuid TEXT PRIMARY KEY,
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    location INTEGER NOT NULL,
    mode INTEGER NOT NULL,
    track INTEGER NOT NULL,
    car_id INTEGER NOT NULL,
    car_instance INTEGER NOT NULL,
    value INTEGER NOT NULL,
    created_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX runs_by_track ON runs(location, mode, track, created_at);
CREATE INDEX runs_by_user ON runs(user_id, location, mode, track);
CREATE TABLE run_data (
    uuid TEXT PRIMARY KEY REFERENCES runs(uuid) ON DELETE CASCADE,
    data TEXT NOT NULL
) WITHOUT ROWID;
CREATE TABLE replies (
    user_id INTEGER NOT NULL,
    key TEXT NOT NULL,
    request_hash BLOB NOT NULL,
    status INTEGER NOT NULL,
    content_type TEXT NOT NULL,
    body BLOB NOT NULL,
    created_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, key)
) WITHOUT ROWID;
CREATE INDEX replies_by_age ON replies(created_at);
CREATE TABLE push_tokens (
    user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token TEXT NOT NULL,
    updated_at INTEGER NOT NULL,
    PRIMARY KEY (user_id, token)
) WITHOUT ROWID;
)sql",
};

constexpr int MigrationCount = static_cast<int>(sizeof(Migrations) / sizeof(Migrations[0]));
// Adding a migration without raising SchemaVersion, or the reverse, stops the build; otherwise the
// loop in Migrate could index past the array or leave a step out.
static_assert(MigrationCount == Database::SchemaVersion, "one migration per schema version");

void Configure(Connection& c) {
    // SQLite keeps this setting per connection and ignores it inside a transaction, so it is set
    // before Migrate or any job begins one. Without it the ON DELETE CASCADE clauses of the schema
    // do nothing.
    c.Exec("PRAGMA foreign_keys = ON");
    // synchronous is per connection: every connection that may write must ask for FULL.
    c.Exec("PRAGMA synchronous = FULL");
    c.Exec("PRAGMA temp_store = MEMORY");
}

// SQLite reports 0 for a newly created file, which makes Migrate start at the first entry.
int UserVersion(Connection& c) {
    auto st = c.Prepare("PRAGMA user_version");
    return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

}  // namespace

Database::Database(const std::string& path) : path_(path) {
    writer_ = std::make_unique<Connection>(path);
    // Password hashes live here: owner-only, like its folder (the log files take the same mode).
    ::chmod(path.c_str(), 0600);
    {
        auto st = writer_->Prepare("PRAGMA journal_mode = WAL");
        if (!st.Step() || st.Text(0) != "wal")
            throw std::runtime_error("the database " + path + " cannot use a write-ahead log");
    }
    Configure(*writer_);
    Migrate();
    // Started last: from here on only the writer thread uses writer_, so configuration and
    // migration must already be finished.
    writerThread_ = std::thread([this] { WriterLoop(); });
}

Database::~Database() {
    {
        // Setting the flag under the mutex keeps it from slipping in between the writer's test of
        // its condition and its going to sleep, which would lose the wake-up and hang the join.
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    if (writerThread_.joinable()) writerThread_.join();
}

void Database::Migrate() {
    const int found = UserVersion(*writer_);
    if (found > SchemaVersion)
        throw std::runtime_error(
            fmt::format("the database {} has schema version {}, newer than this server's {}", path_, found,
                        SchemaVersion));
    // Entry N leads from version N to N + 1. A new file starts at 0, runs Migrations[0] and is
    // marked 1; a file already at 1 skips the loop. The version number is written in the same
    // transaction as the tables, so a failed step leaves both as they were and runs again at the
    // next opening.
    for (int version = found; version < SchemaVersion; ++version) {
        RunStatement(*writer_, "BEGIN IMMEDIATE");
        try {
            writer_->Exec(Migrations[version]);
            // A pragma takes no parameters; the value is our own constant.
            writer_->Exec(fmt::format("PRAGMA user_version = {}", version + 1));
            RunStatement(*writer_, "COMMIT");
        } catch (...) {
            Rollback(*writer_);
            throw;
        }
    }
}

void Database::Submit(Job& job) {
    // The writer would wait on itself for ever.
    ENGINE_ASSERT(std::this_thread::get_id() != writerThread_.get_id(),
                  "Database::Write called from inside a change (on the writer thread)");
    std::unique_lock lock(queueMutex_);
    // The job lives on the caller's stack and the queue holds only its address, so this function
    // must not return before the writer has finished with it.
    queue_.push_back(&job);
    queued_.notify_one();
    // Waiting releases the mutex, letting the writer and other callers in. All callers share
    // finished_, so each one wakes and checks its own flag.
    finished_.wait(lock, [&] { return job.done; });
    if (job.error) std::rethrow_exception(job.error);
}

void Database::WriterLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Tested after the wait, so a stop request still lets the loop take batch after batch
        // until the queue is empty.
        if (queue_.empty()) return;  // stopping, and nothing is left
        std::vector<Job*> group;
        // With 300 jobs waiting, the first transaction takes 256 and the next one the remaining 44
        // plus whatever has arrived by then, in order of arrival.
        while (!queue_.empty() && group.size() < MaxGroup) {
            group.push_back(queue_.front());
            queue_.pop_front();
        }
        // The mutex is free during the disk work so that callers can queue the next group
        // meanwhile.
        lock.unlock();
        Commit(group);
        lock.lock();
        // Done is set under the mutex and only after Commit has stored the errors. Once the mutex
        // is released a caller may return and destroy its job, so the pointers in group must not
        // be used after this.
        for (auto* job : group) job->done = true;
        finished_.notify_all();
    }
}

// Leaves every job either committed with no error or carrying the exception its caller will see. A
// job's own failure stays with that job, while a failure of the transaction itself is kept in
// aborted and spreads to the whole group.
void Database::Commit(std::vector<Job*>& group) {
    auto& c = *writer_;
    try {
        RunStatement(c, "BEGIN IMMEDIATE");
    } catch (...) {
        for (auto* job : group) job->error = std::current_exception();
        return;
    }
    std::exception_ptr aborted;
    for (auto* job : group) {
        // Some failures (a full disk, an I/O error) end the whole transaction: nothing after
        // that may run outside it.
        if (aborted || sqlite3_get_autocommit(c.Handle()) != 0) {
            // Autocommit being on means that no transaction is open any more, so an earlier job's
            // failure took the whole group's work with it. The remaining jobs are not run and
            // receive this error below.
            if (!aborted)
                aborted = std::make_exception_ptr(SqliteError(SQLITE_ABORT, "the transaction was aborted"));
            break;
        }
        try {
            RunStatement(c, "SAVEPOINT change");
            try {
                job->run(c);
            } catch (...) {
                job->error = std::current_exception();
                // ROLLBACK TO undoes the job's work but leaves the savepoint open, hence the
                // RELEASE after it. If the failure already ended the transaction there is no
                // savepoint left, and the check at the top of the next pass stops the group.
                if (sqlite3_get_autocommit(c.Handle()) == 0) {
                    RunStatement(c, "ROLLBACK TO change");
                    RunStatement(c, "RELEASE change");
                }
                continue;
            }
            RunStatement(c, "RELEASE change");
        } catch (...) {
            aborted = std::current_exception();
        }
    }
    if (!aborted) {
        try {
            // If the last job's failure ended the transaction, no later pass notices it; COMMIT
            // then fails for want of an open transaction and the group is still reported as
            // failed.
            RunStatement(c, "COMMIT");
            return;
        } catch (...) {
            aborted = std::current_exception();
        }
    }
    Rollback(c);
    // Jobs that ran well also fail here, since their work was rolled back. If the second of three
    // jobs threw and COMMIT then failed, the first and third get the commit's error and the second
    // keeps its own.
    for (auto* job : group)
        if (!job->error) job->error = aborted;
}

Database::Lease::Lease(Database& owner) : db(owner) {
    {
        std::lock_guard lock(db.readersMutex_);
        if (!db.idleReaders_.empty()) {
            connection = std::move(db.idleReaders_.back());
            db.idleReaders_.pop_back();
        }
    }
    // Opening happens outside the lock, so a slow open does not hold up other readers. The pool
    // therefore grows to the largest number of reads that ran at once and keeps those connections
    // until the database closes.
    if (!connection) {
        connection = std::make_unique<Connection>(db.path_);
        Configure(*connection);
        // Makes SQLite refuse writes on this connection, so a change passed to Read by mistake
        // fails instead of bypassing the writer thread.
        connection->Exec("PRAGMA query_only = ON");
    }
}

// Read has committed or rolled back by the time its lease ends, so the next borrower can begin a
// transaction of its own.
Database::Lease::~Lease() {
    std::lock_guard lock(db.readersMutex_);
    db.idleReaders_.push_back(std::move(connection));
}

void Database::RunStatement(Connection& c, const char* sql) {
    c.Prepare(sql).Run();
}

void Database::Rollback(Connection& c) noexcept {
    // ROLLBACK without an open transaction is an error in SQLite, so the state is asked first.
    if (sqlite3_get_autocommit(c.Handle()) != 0) return;  // nothing open (a failed commit may have ended it)
    try {
        c.Prepare("ROLLBACK").Run();
    } catch (...) {
        // Nothing more to do: the connection stays usable and the next BEGIN reports trouble.
    }
}

}  // namespace Boltwick::Server
