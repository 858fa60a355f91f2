#pragma once
// A thin RAII layer over SQLite: one connection, prepared statements cached per connection,
// parameters bound by position. Every statement is parameterised; no SQL is built from input.
// A connection is used by one thread at a time (the pool in Database.h hands them out).
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Boltwick::Server {

// A failed SQLite call. Code is SQLite's extended result code.
class SqliteError : public std::runtime_error {
public:
    SqliteError(int code, const std::string& what) : std::runtime_error(what), code_(code) {}
    int Code() const { return code_; }
    // A UNIQUE or PRIMARY KEY constraint refused the write.
    bool IsConstraint() const;
    // The database was busy or locked: worth trying again later.
    bool IsBusy() const;

private:
    int code_;
};

// One prepared statement, reset and unbound when the handle goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }

    // Parameters are numbered from 1, as in SQLite.
    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& BindBlob(int index, const void* data, std::size_t size);
    Statement& BindNull(int index);

    // Steps once: true while a row is available, false when done. Throws SqliteError.
    bool Step();
    // Steps to the end (for statements that return no rows).
    void Run();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    std::vector<std::uint8_t> Blob(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class Connection {
public:
    // Opens (creating when missing) the database file. Throws SqliteError.
    explicit Connection(const std::string& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs statements without parameters (schema, pragmas, transaction control).
    void Exec(const std::string& sql);
    // A cached prepared statement for this SQL text. The cache is keyed by the pointer, so sql
    // must be a string literal (or otherwise outlive the connection).
    Statement Prepare(const char* sql);
    // Rows changed by the last statement.
    int Changes() const;
    sqlite3* Handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> cache_;
};

}  // namespace Boltwick::Server
