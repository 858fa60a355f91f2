/*
 * Wraps SQLite so that failures in opening, preparing, binding and stepping become SqliteError. A
 * Connection owns the database handle and a cache of prepared statements; Prepare lends one out as
 * a Statement, which is bound, stepped and read, and whose destructor resets it for the next use.
 * Statements must therefore end before their Connection does.
 */
#include "server/Sqlite.h"

#include <sqlite3.h>

namespace Boltwick::Server {

namespace {

// sqlite3_errmsg describes the latest call on the handle, so this must run before any other call
// on it.
[[noreturn]] void Fail(sqlite3* db, int code, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw SqliteError(db != nullptr ? sqlite3_extended_errcode(db) : code, message);
}

void Check(sqlite3* db, int code, std::string_view what) {
    if (code != SQLITE_OK) Fail(db, code, what);
}

}  // namespace

// The low byte of an extended code is its primary code: a unique violation is 2067, and 2067 &
// 0xff is 19, SQLITE_CONSTRAINT.
bool SqliteError::IsConstraint() const {
    return (code_ & 0xff) == SQLITE_CONSTRAINT;
}

bool SqliteError::IsBusy() const {
    return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED;
}

// Resets but does not finalize, since the cache owns the statement. The reset also ends a read
// left before its last row, which could otherwise hold its lock.
Statement::~Statement() {
    if (stmt_ != nullptr) {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
}

Statement& Statement::Bind(int index, std::int64_t value) {
    Check(db_, sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    Check(db_, sqlite3_bind_double(stmt_, index, value), "bind");
    return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may be passed.
Statement& Statement::Bind(int index, std::string_view text) {
    Check(db_, sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
          "bind");
    return *this;
}

Statement& Statement::BindBlob(int index, const void* data, std::size_t size) {
    // A zero-length blob still binds as a blob, not as NULL.
    static const char empty = 0;
    Check(db_, sqlite3_bind_blob64(stmt_, index, size == 0 ? &empty : data, size, SQLITE_TRANSIENT), "bind");
    return *this;
}

Statement& Statement::BindNull(int index) {
    Check(db_, sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    Fail(db_, rc, "step");
}

// Steps to the end and drops any rows.
void Statement::Run() {
    while (Step()) {
    }
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

// The bytes are counted after the text is fetched, because fetching may convert the value and
// change its length. Using that count keeps embedded zero characters. NULL reads as an empty
// string.
std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (text == nullptr) return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

// SQLite returns a null pointer for an empty blob as well as for NULL, so both give an empty
// vector; IsNull tells them apart.
std::vector<std::uint8_t> Statement::Blob(int column) const {
    const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
    if (data == nullptr) return {};
    return std::vector<std::uint8_t>(data, data + size);
}

// Ask this before Text or Blob, as the reported type is undefined once a value has been converted.
bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

Connection::Connection(const std::string& path) {
    // Each connection is used by one thread at a time, so SQLite's own locking is not needed.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message =
            "open " + path + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
        // A failed open usually still leaves a handle, and the destructor does not run when a
        // constructor throws. The message is built first because its text belongs to the handle.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw SqliteError(rc, message);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to ten seconds for another connection's lock before reporting busy.
    sqlite3_busy_timeout(db_, 10000);
}

Connection::~Connection() {
    // Statements go first, as sqlite3_close_v2 keeps the database open while any remain.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
}

void Connection::Exec(const std::string& sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = "exec: ";
        message += error != nullptr ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteError(sqlite3_extended_errcode(db_), message);
    }
}

// Asking again for cached SQL returns the same underlying statement, so two live Statements for it
// would share bindings and position; let the first end before preparing it again.
Statement Connection::Prepare(const char* sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* stmt = nullptr;
        Check(db_, sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr), sql);
        it = cache_.emplace(sql, stmt).first;
    }
    return Statement(db_, it->second);
}

// Counts the rows of the latest completed INSERT, UPDATE or DELETE, so read it before running
// another.
int Connection::Changes() const {
    return sqlite3_changes(db_);
}

}  // namespace Boltwick::Server
