// The store under the routes: schema creation and versions, the durable journal settings, and
// transactions that apply all or nothing.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "server/Database.h"
#include "server/testing/InProcessServer.h"
#include "testing/LogCapture.h"

namespace Boltwick::Server::Tests {
namespace {

// Exercises the SQLite store on a real file, in a folder that each test gets for itself and loses
// afterwards. Tests open a Database on path_ and work through callbacks: Read and Write hand the
// callback a Connection, and an exception thrown in it reaches the caller. A change that throws
// must leave no rows behind, whether it runs alone or among others. The last two tests start a
// whole BackendServer on the same folder and expect it to refuse.
class Store : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("boltwick-db-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id may have left a folder behind, and an old
        // database in it would spoil the tests that expect a new file. Removing a folder that does
        // not exist is not an error.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The newer-schema test points a server's dataFolder at folder_ and expects it to refuse
        // this file, so the name has to be the one the server opens there.
        path_ = (folder_ / "boltwick.sqlite3").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(Store, ANewFileGetsTheSchemaAWriteAheadLogAndFullSync) {
    Database db(path_);
    db.Read([](Connection& c) {
        auto version = c.Prepare("PRAGMA user_version");
        ASSERT_TRUE(version.Step());
        EXPECT_EQ(version.Int(0), Database::SchemaVersion);
        auto mode = c.Prepare("PRAGMA journal_mode");
        ASSERT_TRUE(mode.Step());
        EXPECT_EQ(mode.Text(0), "wal");
    });
    db.Write([](Connection& c) {
        // SQLite keeps this setting per connection, not in the file, so it is asked of the
        // connection that changes run on.
        auto sync = c.Prepare("PRAGMA synchronous");
        ASSERT_TRUE(sync.Step());
        EXPECT_EQ(sync.Int(0), 2) << "FULL";
        auto tables = c.Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table'");
        ASSERT_TRUE(tables.Step());
        // A lower bound, so that a table added later does not fail the test.
        EXPECT_GE(tables.Int(0), 9);
    });
}

using StoreDeathTest = Store;

// A change that writes again would wait for its own writer for ever; the check says so instead.
TEST_F(StoreDeathTest, AWriteFromInsideAChangeIsAContractViolation) {
#if !defined(BOLTWICK_CONTRACTS)
    // GTEST_SKIP also returns from the test, so the nested Write below is not reached in a build
    // where nothing would stop it.
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    // The statement runs in a child process. The database is opened inside it because an SQLite
    // connection must not be carried across a fork.
    EXPECT_DEATH(
        {
            Database db(path_);
            db.Write([&](Connection&) { db.Write([](Connection&) {}); });
        },
        "Database::Write called from inside a change");
}

TEST_F(Store, AFailedChangeLeavesNothingBehind) {
    Database db(path_);
    EXPECT_THROW(db.Write([](Connection& c) {
        auto st = c.Prepare(
            "INSERT INTO users (email, email_key, username, username_key, password_hash, password_salt, "
            "password_iterations, created_at) VALUES ('a', 'a', 'a', 'a', x'00', x'00', 1, 0)");
        // The insert has to succeed before the throw, so that there is a row to undo; the count of
        // 0 below then shows that it was undone.
        st.Run();
        throw std::runtime_error("the second half of the change failed");
    }),
                 std::runtime_error);
    const auto users = db.Read([](Connection& c) {
        auto st = c.Prepare("SELECT count(*) FROM users");
        st.Step();
        return st.Int(0);
    });
    EXPECT_EQ(users, 0);
    // The writer is usable again afterwards.
    db.Write([](Connection& c) { c.Prepare("DELETE FROM users").Run(); });
}

TEST_F(Store, ConcurrentChangesShareCommitsYetFailAlone) {
    Database db(path_);
    constexpr int Writers = 48;
    std::atomic<int> thrown{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < Writers; ++i) {
        // i is captured by value because the loop goes on changing it while the threads start; the
        // rest is captured by reference and outlives them thanks to the joins below.
        threads.emplace_back([&, i] {
            try {
                db.Write([i](Connection& c) {
                    auto st = c.Prepare(
                        "INSERT INTO users (email, email_key, username, username_key, password_hash, "
                        "password_salt, password_iterations, created_at) VALUES (?1, ?1, ?1, ?1, x'00', "
                        "x'00', 1, 0)");
                    // The one bound value fills all four name columns through ?1 and differs for
                    // each thread, so no insert can clash with another.
                    st.Bind(1, "user" + std::to_string(i)).Run();
                    // This is true for 0, 3, 6 and so on up to 45: 16 of the 48 changes throw
                    // after inserting.
                    if (i % 3 == 0) throw std::runtime_error("this change fails after its insert");
                });
            } catch (const std::runtime_error&) {
                // The exception has to be caught inside the thread, since one that leaves a
                // thread's function ends the program.
                ++thrown;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(thrown.load(), Writers / 3);
    const auto names = db.Read([](Connection& c) {
        std::vector<std::string> all;
        auto st = c.Prepare("SELECT email FROM users ORDER BY id");
        while (st.Step()) all.push_back(st.Text(0));
        return all;
    });
    // 48 changes less the 16 that threw leaves 32 rows.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(Writers - Writers / 3));
    // substr(4) drops the word "user": "user7" gives 7, and 7 % 3 is 1, so that row belongs. A row
    // such as "user6" would come from a change that threw.
    for (const auto& n : names) EXPECT_NE(std::stoi(n.substr(4)) % 3, 0) << n << " should have been undone";
}

TEST_F(Store, ReadersAreRefusedWrites) {
    Database db(path_);
    // The table is empty, so it is the statement that is refused, whether or not it would remove a
    // row.
    EXPECT_THROW(db.Read([](Connection& c) { c.Prepare("DELETE FROM users").Run(); }), SqliteError);
}

TEST_F(Store, AFileOfANewerSchemaIsRefusedAndLeftAlone) {
    {
        // The inner scope closes the database before it is opened again, so the constructor below
        // meets the version as stored in the file.
        Database db(path_);
        db.Write([](Connection& c) { c.Exec("PRAGMA user_version = 99"); });
    }
    EXPECT_THROW(Database db(path_), std::runtime_error);
    auto options = Testing::InProcessServer::DefaultOptions();
    options.dataFolder = folder_.string();
    options.port = 0;
    Engine::Testing::LogCapture quiet;
    EXPECT_THROW(BackendServer server(options), std::runtime_error);
    // Database refuses this file by now, so the version is read through the plain SQLite
    // interface. Finding 99 shows that neither refused start wrote its own version over it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "PRAGMA user_version", -1, &st, nullptr);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 99);
    // The statement is finalized first because sqlite3_close refuses to close a connection that
    // still has one.
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST_F(Store, AServerWithoutItsCatalogueDoesNotStart) {
    auto options = Testing::InProcessServer::DefaultOptions();
    options.dataFolder = folder_.string();
    // SetUp has just emptied the folder, so this file cannot exist.
    options.cataloguePath = (folder_ / "missing.json").string();
    try {
        BackendServer server(options);
        FAIL() << "started without a catalogue";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Boltwick::Server::Tests
