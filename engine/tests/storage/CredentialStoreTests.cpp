/*
 * Checks that stored credentials outlive the preferences, stay in an owner-only file and keep out
 * of the log. Set writes at once and returns whether that worked, so no flush is needed. Reset
 * drops what is in memory, which makes the next Get load the file; without it a read would prove
 * nothing about the disk.
 */
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "testing/FaultyFileSystem.h"
#include "testing/LogCapture.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

TEST(CredentialStore, SurvivesDeletingAllPreferences) {
    Testing::TempDataFolder data;
    ASSERT_TRUE(CredentialStore::Set("token", "abc123"));
    // The same key in both stores, so a shared file or key space would show when the preferences
    // are deleted.
    ASSERT_TRUE(Preferences::SetString("token", "from an older version"));

    ASSERT_TRUE(Preferences::DeleteAll());
    Preferences::Reset();
    CredentialStore::Reset();

    EXPECT_EQ(CredentialStore::Get("token"), "abc123");
    EXPECT_FALSE(Preferences::HasKey("token"));
}

TEST(CredentialStore, SetAndClearPersistInAnOwnerOnlyFile) {
    Testing::TempDataFolder data;
    EXPECT_EQ(CredentialStore::Get("token"), std::nullopt);
    // Clearing a key that was never set counts as success.
    EXPECT_TRUE(CredentialStore::Clear("token"));

    ASSERT_TRUE(CredentialStore::Set("token", "abc123"));
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("token"), "abc123");
    struct stat st {};
    ASSERT_EQ(::stat(data.File("credentials.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    ASSERT_TRUE(CredentialStore::Clear("token"));
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("token"), std::nullopt);
}

TEST(CredentialStore, SecretsNeverReachTheLog) {
    Testing::TempDataFolder data;
    Testing::LogCapture log;

    // A failed write logs an error.
    Testing::FaultyFileSystem fs;
    // By the rename the new content is already written to the temporary file, so the failure comes
    // late, with the secret in hand.
    fs.FailNth({Testing::FaultyFileSystem::Op::Rename}, 1, ENOSPC);
    CredentialStore::SetFileSystem(&fs);
    EXPECT_FALSE(CredentialStore::Set("token", "hunter2"));
    CredentialStore::SetFileSystem(nullptr);

    // A damaged file logs a warning and is set aside.
    ASSERT_TRUE(File::WriteAllText(data.File("credentials.json"), R"({"token": "hunter2", "other": 5})"));
    // Forces a load of the planted file. Its token entry is well formed, but the number under
    // "other" condemns the whole file, so Get finds nothing.
    CredentialStore::Reset();
    EXPECT_EQ(CredentialStore::Get("token"), std::nullopt);
    EXPECT_TRUE(File::Exists(data.File("credentials.json.bad")));

    EXPECT_EQ(log.Count(LogType::Error, "could not write"), 1);
    EXPECT_EQ(log.Count(LogType::Warning, "credentials.json is damaged"), 1);
    EXPECT_FALSE(log.Contains("hunter2"));
}

}  // namespace
}  // namespace Engine
