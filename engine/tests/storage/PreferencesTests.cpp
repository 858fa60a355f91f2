/*
 * Checks what the preferences keep across a reload: exact values, their types, deletions, and
 * recovery from damaged files and failed writes. Setters change memory only, and no frame runs
 * here to write them out. A test therefore reaches the disk through Flush, or through Reset, which
 * writes what is waiting and then drops the memory so that the next read loads the file.
 */
#include <sys/stat.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Preferences.h"
#include "testing/FaultyFileSystem.h"
#include "testing/LogCapture.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

using Testing::LogCapture;

// Floats are compared by their bits, because == takes -0.0f for 0.0f and finds a NaN unequal to
// itself.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

TEST(Preferences, ValuesReadBackExactlyAfterReload) {
    LogCapture log;
    Testing::TempDataFolder data;
    EXPECT_FALSE(Preferences::HasKey("anything"));
    const float floats[] = {
        0.1f,                                      // no short decimal form
        -0.0f,                                     // the sign of zero
        std::numeric_limits<float>::denorm_min(),  // the smallest subnormal
        std::numeric_limits<float>::max(),         // the largest finite
        -std::numeric_limits<float>::infinity(),   // not representable in JSON as a number
        std::bit_cast<float>(0x7fc01234u),         // a NaN with a payload
    };
    for (size_t i = 0; i < std::size(floats); ++i)
        ASSERT_TRUE(Preferences::SetFloat("f" + std::to_string(i), floats[i]));
    ASSERT_TRUE(Preferences::SetInt("min", std::numeric_limits<int32_t>::min()));
    ASSERT_TRUE(Preferences::SetInt("max", std::numeric_limits<int32_t>::max()));
    // Quotes and control characters need escaping in JSON, and the other letters take several
    // bytes in UTF-8.
    const std::string text = "Zoë \"quoted\"\nline two\t\u00e9\u4e2d";
    ASSERT_TRUE(Preferences::SetString("text", text));
    ASSERT_TRUE(Preferences::SetString("empty", ""));

    Preferences::Reset();

    // The default 9.0f is none of the stored values, so a lost key cannot pass as a match.
    for (size_t i = 0; i < std::size(floats); ++i)
        EXPECT_EQ(Bits(Preferences::GetFloat("f" + std::to_string(i), 9.0f)), Bits(floats[i]))
            << "float " << i;
    EXPECT_EQ(Preferences::GetInt("min", 0), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Preferences::GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Preferences::GetString("text", "default"), text);
    // An empty string is a stored value, not a missing key, so the default must not replace it.
    EXPECT_EQ(Preferences::GetString("empty", "default"), "");
    // Infinity and the NaN must load as ordinary entries; a file taken for damaged would log a
    // warning.
    EXPECT_EQ(log.Count(LogType::Warning), 0);
}

TEST(Preferences, KeyReadAsAnotherTypeReadsTheDefault) {
    Testing::TempDataFolder data;
    ASSERT_TRUE(Preferences::SetInt("level", 5));
    // The first pass reads from memory, the second from the reloaded file, so the type has to be
    // stored along with the value.
    for (int reload = 0; reload < 2; ++reload) {
        EXPECT_EQ(Preferences::GetInt("level", -1), 5);
        // No conversion takes place: the int 5 reads as the default 2.5, not as 5.0.
        EXPECT_EQ(Preferences::GetFloat("level", 2.5f), 2.5f);
        EXPECT_EQ(Preferences::GetString("level", "none"), "none");
        EXPECT_EQ(Preferences::GetInt("missing", -1), -1);
        Preferences::Reset();
    }
    // Writing another type replaces the key.
    ASSERT_TRUE(Preferences::SetString("level", "five"));
    EXPECT_EQ(Preferences::GetInt("level", -1), -1);
    EXPECT_EQ(Preferences::GetString("level", "none"), "five");
}

TEST(Preferences, DeletionsPersist) {
    LogCapture log;
    Testing::TempDataFolder data;
    // Deleting a key that does not exist is a success and, as the last check shows, logs no error.
    EXPECT_TRUE(Preferences::DeleteKey("never-set"));
    ASSERT_TRUE(Preferences::SetInt("a", 1));
    ASSERT_TRUE(Preferences::SetInt("b", 2));
    ASSERT_TRUE(Preferences::DeleteKey("a"));
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("b", 0), 2);

    ASSERT_TRUE(Preferences::DeleteAll());
    Preferences::Reset();
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_EQ(log.Count(LogType::Error), 0);
}

TEST(Preferences, CorruptFileIsSetAsideAndStoreStartsEmpty) {
    LogCapture log;
    Testing::TempDataFolder data;
    const std::string file = data.File("prefs.json");
    // Where a row holds a well-formed token entry, it must be dropped with the rest: one bad entry
    // condemns the file. 2147483648 is one more than the largest int32, 2147483647.
    const char* damaged[] = {
        R"({"token": {"string": "hunter2"}, "k": )",                            // cut off mid-write
        R"(["hunter2"])",                                                       // JSON, but not an object
        R"({"token": {"string": "hunter2"}, "k": 5})",                          // an entry without its type
        R"({"token": {"string": "hunter2"}, "k": {"int": "5"}})",               // a type that does not fit
        R"({"token": {"string": "hunter2"}, "k": {"int": 2147483648}})",        // an int beyond int32
        R"({"token": {"string": "hunter2"}, "k": {"int": 1, "string": "x"}})",  // two types at once
        "\xEF\xBB\xBF\xff\xfe hunter2",                                         // not text at all
    };
    for (const char* content : damaged) {
        SCOPED_TRACE(content);
        // Cleared so that the counts below cover this row alone.
        log.Clear();
        ASSERT_TRUE(File::WriteAllText(file, content));
        // Nothing is waiting to be written here, since the previous row ended with a Reset, so the
        // planted file is not overwritten before it is loaded.
        Preferences::Reset();

        EXPECT_FALSE(Preferences::HasKey("token"));
        EXPECT_EQ(Preferences::GetInt("k", -1), -1);
        // Read as raw bytes, because File::ReadAllText would drop the byte order mark of the last
        // row. Each row's damaged file replaces the .bad file of the row before.
        EXPECT_EQ(FileSystem::Real().ReadAll(file + ".bad"), content);
        // One warning in all and one about damage means that they are the same, and that the
        // second read did not load the file again.
        EXPECT_EQ(log.Count(LogType::Warning), 1);
        EXPECT_EQ(log.Count(LogType::Warning, "prefs.json is damaged"), 1);
        EXPECT_FALSE(log.Contains("hunter2"));

        // The store works again from a clean file.
        ASSERT_TRUE(Preferences::SetInt("k", 3));
        Preferences::Reset();
        EXPECT_EQ(Preferences::GetInt("k", -1), 3);
    }
}

TEST(Preferences, FileIsOwnerOnly) {
    Testing::TempDataFolder data;
    const std::string file = data.File("prefs.json");
    ASSERT_TRUE(Preferences::SetString("token", "t"));
    // Without the flush there would be no file yet for stat to find.
    ASSERT_TRUE(Preferences::Flush());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Preferences, FailedWriteIsReportedWithoutTheValueAndRetriedByTheNextChange) {
    LogCapture log;
    Testing::TempDataFolder data;
    const std::string file = data.File("prefs.json");
    ASSERT_TRUE(Preferences::SetString("token", "old"));
    // The old value must be on disk before the failing file system is installed, as the check
    // after the failure looks for it.
    ASSERT_TRUE(Preferences::Flush());
    Testing::FaultyFileSystem fs;
    // The first fsync is the temporary file's, before the rename, so its failure leaves the old
    // file in place.
    fs.FailNth({Testing::FaultyFileSystem::Op::Fsync}, 1, EIO);
    Preferences::SetFileSystem(&fs);

    // Succeeds although the write is bound to fail: only memory changes here, and Flush reports
    // the failure.
    ASSERT_TRUE(Preferences::SetString("token", "hunter2"));
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_FALSE(log.Contains("hunter2"));
    EXPECT_NE(FileSystem::Real().ReadAll(file)->find("old"), std::string::npos);

    // Setting the same value again is a change the disk has not seen yet.
    EXPECT_TRUE(Preferences::SetString("token", "hunter2"));
    // The one injected failure is spent, so the write made by Reset goes through. Had the repeated
    // value been taken for no change, "old" would be read back.
    Preferences::Reset();
    EXPECT_EQ(Preferences::GetString("token"), "hunter2");
}

}  // namespace
}  // namespace Engine
