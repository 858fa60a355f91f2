#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/storage/AtomicFile.h"
#include "testing/FaultyFileSystem.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

using Testing::FaultyFileSystem;

std::vector<std::string> Names(const std::string& folder) {
    auto names = FileSystem::Real().List(folder).value_or(std::vector<std::string>{});
    std::sort(names.begin(), names.end());
    return names;
}

bool HasTemporaries(const std::string& folder) {
    auto names = Names(folder);
    return std::any_of(names.begin(), names.end(), [](auto& n) { return IsAtomicWriteTemporary(n); });
}

mode_t Mode(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Several writes per save, so each of them gets its turn to fail.
std::string NewContent() {
    return std::string(100, 'n') + "{\"token\":\"secret-new\"}";
}

TEST(AtomicWrite, EveryFailedStepLeavesTheOldOrTheNewFileWholeAndIsReported) {
    Testing::TempDataFolder data;
    const std::string path = data.File("save.json");
    const std::string fresh = NewContent();
    struct Case {
        std::optional<std::string> old;
    } cases[] = {
        {std::string(300, 'o')},  // an older, longer file is replaced, never mixed with the new one
        {std::nullopt},           // a first save leaves nothing or the whole new file
    };
    for (const auto& c : cases) {
        // A clean save first, to count its operations; the last one is the folder fsync.
        FaultyFileSystem counter;
        counter.LimitWriteSize(32);
        ASSERT_TRUE(AtomicWrite(data.File("count.json"), fresh, counter));
        const int steps = counter.Calls();
        ASSERT_EQ(counter.Calls(FaultyFileSystem::Op::Write), 4);

        for (int n = 1; n <= steps + 1; ++n) {
            SCOPED_TRACE("failing operation " + std::to_string(n) +
                         (c.old ? " over an old file" : " of a new file"));
            (void)File::Delete(path);
            if (c.old) {
                ASSERT_TRUE(AtomicWrite(path, *c.old));
            }
            FaultyFileSystem fs;
            fs.LimitWriteSize(32);
            fs.FailNth({}, n, EIO);

            WriteResult result = AtomicWrite(path, fresh, fs);

            auto onDisk = FileSystem::Real().ReadAll(path);
            if (n > steps) {
                EXPECT_TRUE(result.Ok);
                EXPECT_EQ(onDisk, fresh);
            } else {
                EXPECT_FALSE(result.Ok);
                EXPECT_NE(result.Error.find(path), std::string::npos) << result.Error;
                EXPECT_EQ(result.Error.find("secret-new"), std::string::npos) << result.Error;
                // Only the folder fsync comes after the rename.
                EXPECT_EQ(onDisk, n == steps ? std::optional(fresh) : c.old);
            }
            EXPECT_FALSE(HasTemporaries(data.Path()));
        }
    }
}

TEST(AtomicWrite, ShortWritesAndInterruptionsStillWriteEveryByte) {
    Testing::TempDataFolder data;
    const std::string path = data.File("save.json");
    std::string content;
    for (int i = 0; i < 1000; ++i) content += static_cast<char>(i * 7);
    struct Case {
        size_t maxWrite;
        int interruptEvery;
    } cases[] = {
        {1, 0},  // one byte per call
        {0, 2},  // every other write interrupted, the first one included
        {7, 3},  // both at once
    };
    for (const auto& c : cases) {
        FaultyFileSystem fs;
        fs.LimitWriteSize(c.maxWrite);
        fs.InterruptWrites(c.interruptEvery);
        ASSERT_TRUE(AtomicWrite(path, content, fs));
        EXPECT_EQ(FileSystem::Real().ReadAll(path), content);
        EXPECT_GT(fs.Calls(FaultyFileSystem::Op::Write), 1);
    }
}

TEST(AtomicWrite, WrittenFilesAreOwnerOnly) {
    Testing::TempDataFolder data;
    const std::string path = data.File("save.json");
    ASSERT_TRUE(AtomicWrite(path, "first"));
    EXPECT_EQ(Mode(path), 0600u);
    // A file someone made readable to all loses that with the next save.
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_TRUE(AtomicWrite(path, "second"));
    EXPECT_EQ(Mode(path), 0600u);
}

TEST(AtomicWrite, LeftoverTemporariesAreRemovedAndOtherFilesKept) {
    Testing::TempDataFolder data;
    for (const char* name :
         {"save.json", "save.json.4242-7.atomic-tmp", "prefs.json.1-0.atomic-tmp", "notes.tmp"})
        ASSERT_TRUE(AtomicWrite(data.File(name), "x"));

    EXPECT_EQ(RemoveLeftoverTemporaries(data.Path()), 2);
    EXPECT_EQ(Names(data.Path()), (std::vector<std::string>{"notes.tmp", "save.json"}));
}

TEST(File, TextReadsDropTheByteOrderMarkButByteReadsAreExact) {
    Testing::TempDataFolder data;
    const std::string path = data.File("save.json");
    const std::string stored = "\xEF\xBB\xBFhello";
    ASSERT_TRUE(File::WriteAllText(path, stored));
    EXPECT_EQ(File::ReadAllText(path), "hello");
    EXPECT_EQ(File::ReadAllBytes(path), std::vector<uint8_t>(stored.begin(), stored.end()));
}

TEST(File, MissingFileReadsAsNothingAndDeletingItIsNoError) {
    Testing::TempDataFolder data;
    const std::string path = data.File("save.json");
    EXPECT_FALSE(File::Exists(path));
    EXPECT_EQ(File::ReadAllText(path), std::nullopt);
    EXPECT_EQ(File::ReadAllBytes(path), std::nullopt);
    EXPECT_TRUE(File::Delete(path));

    ASSERT_TRUE(File::WriteAllBytes(path, {0, 1, 2}));
    EXPECT_TRUE(File::Exists(path));
    EXPECT_TRUE(File::Delete(path));
    EXPECT_FALSE(File::Exists(path));
}

TEST(DataPath, RefusesAnythingButAPlainFileName) {
    Testing::TempDataFolder data;
    using namespace std::string_literals;
    struct Case {
        std::string name;
        bool accepted;
    } cases[] = {
        {"ghost-0f3a.bin", true},  // an ordinary name
        {".hidden", true},         // a leading dot alone is still a plain name
        {"...", true},             // only "." and ".." are the special ones
        {"", false},               // the folder itself
        {".", false},              // the folder itself
        {"..", false},             // its parent
        {"a/b", false},            // a sub-folder
        {"/etc/passwd", false},    // an absolute path
        {"..\\x", false},          // a backslash, a separator elsewhere
        {"a\0b"s, false},          // NUL would cut the name short in the system call
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto joined = DataPath(c.name);
        EXPECT_EQ(joined.has_value(), c.accepted);
        if (joined) {
            EXPECT_EQ(*joined, data.File(c.name));
        }
    }
}

}  // namespace
}  // namespace Engine
