#include <string>

#include <gtest/gtest.h>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Preferences.h"
#include "testing/EngineContext.h"
#include "testing/FaultyFileSystem.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

// A restart sees the files, not what the old run had in memory, and none of its test file systems.
TEST(StorageContext, ANewContextLoadsBothStoresAgainAndDropsInjectedFileSystems) {
    Testing::TempDataFolder data;
    ASSERT_TRUE(Preferences::SetInt("runs", 1));
    ASSERT_TRUE(Preferences::Flush());
    ASSERT_TRUE(CredentialStore::Set("token", "old"));
    // Changed behind the stores' back: only a fresh load can see it.
    ASSERT_TRUE(File::WriteAllText(data.File("prefs.json"), R"({"runs": {"int": 2}})"));
    ASSERT_TRUE(File::WriteAllText(data.File("credentials.json"), R"({"token": "new"})"));

    Testing::FaultyFileSystem injected;
    Preferences::SetFileSystem(&injected);
    CredentialStore::SetFileSystem(&injected);
    FileSystem::SetDefault(&injected);

    Testing::ResetEngine();

    EXPECT_EQ(&FileSystem::Default(), &FileSystem::Real());
    EXPECT_EQ(Preferences::GetInt("runs", 0), 2);
    EXPECT_EQ(CredentialStore::Get("token"), "new");
    EXPECT_TRUE(Preferences::SetInt("runs", 3));
    EXPECT_TRUE(CredentialStore::Set("token", "newer"));
    EXPECT_TRUE(File::WriteAllText(data.File("other.txt"), "x"));
    EXPECT_EQ(injected.Calls(), 0) << "the old context's file systems are gone with it";

    Preferences::Reset();
    CredentialStore::Reset();
    EXPECT_EQ(Preferences::GetInt("runs", 0), 3);
    EXPECT_EQ(CredentialStore::Get("token"), "newer");
}

}  // namespace
}  // namespace Engine
