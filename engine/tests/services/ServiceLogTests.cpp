// The services log: one line per recorded call, in the data folder, owner-only, also when the
// file was left readable by others; a failed write keeps the record in memory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/PushMessagingClient.h"
#include "engine/services/Services.h"
#include "engine/storage/FileSystem.h"
#include "testing/EngineContext.h"
#include "testing/FaultyFileSystem.h"
#include "testing/LogCapture.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

using namespace Services;
using ServicesTest::CallLines;
using ServicesTest::LogFileLines;
using ServicesTest::LogFileMode;
using Op = Testing::FaultyFileSystem::Op;

// A call of every stand-in, one with a text that would break a line if it were written as it is.
void CallEveryService() {
    auto manager = SceneObject::Create("notifications")->AddComponent<LocalNotificationsManager>();
    manager->Initialize({{"channel_id", "Default", "Generic"}});
    GameNotification notice;
    // The raw line feed would split this record in two when the log is read back line by line, and
    // the quotes would end the text early.
    notice.Title = "two\nlines \"quoted\"";
    // This has to stay the second recorded notifications line, after Initialize, because the test
    // below picks the schedule line by index 1.
    manager->ScheduleNotification(notice);
    PushMessagingClient::Initialize();
    auto banner = BannerView::Create("unit-b", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd(AdRequest{});
    Analytics::CustomEvent("first_launch", {{"date", std::string("01/02/2000 10:00:00")}});
}

TEST(ServiceLog, EveryRecordedCallIsOneLineOfAnOwnerOnlyFileInTheDataFolder) {
    Testing::TempDataFolder data;
    CallEveryService();

    // The file is split at line feeds while CallLines renders the records in memory, so one
    // unescaped line feed would give an extra entry and break the equality.
    const std::vector<std::string> lines = LogFileLines(data);
    EXPECT_EQ(lines, CallLines()) << "the file holds the record, line for line";
    EXPECT_EQ(LogFileMode(data), 0600);
    const std::vector<std::string> services = {"notifications", "push", "ads", "analytics"};
    // Two empty lists would also compare equal above, so every service must have left at least one
    // record.
    for (const auto& service : services) EXPECT_FALSE(CallLines(service).empty()) << service;
    const std::string schedule = CallLines("notifications").at(1);
    // In the raw string \n is a backslash and an n, so this matches the escaped form and not a
    // real line break.
    EXPECT_NE(schedule.find(R"(title="two\nlines \"quoted\"")"), std::string::npos)
        << "a text is quoted, its line break escaped: " << schedule;
}

TEST(ServiceLog, AFileLeftReadableByOthersIsMadeOwnerOnlyAndKept) {
    Testing::TempDataFolder data;
    const std::string path = data.File(ServiceLog::kFileName);
    // The umask can take bits away from the mode given to open, so the chmod below sets 0644
    // exactly.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // 12 bytes: eleven characters and the line feed, without the terminating NUL.
    ASSERT_EQ(::write(fd, "earlier run\n", 12), 12);
    ::close(fd);
    ::chmod(path.c_str(), 0644);

    Analytics::CustomEvent("last_launch");

    EXPECT_EQ(LogFileMode(data), 0600);
    // The earlier line exists only in the file, not in the record, so the expected lines are
    // spelled out instead of taken from CallLines.
    EXPECT_EQ(LogFileLines(data),
              (std::vector<std::string>{"earlier run", "analytics custom_event name=\"last_launch\""}))
        << "lines are appended to what an earlier run wrote";
}

TEST(ServiceLog, AFailedWriteKeepsTheRecordWarnsOnceAndTheNextCallIsWritten) {
    const struct Row {
        const char* what;
        Op failing;
    } rows[] = {
        {"the file does not open", Op::Open},
        {"the write fails", Op::Write},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        {
            Testing::TempDataFolder data;
            Testing::FaultyFileSystem fs;
            FileSystem::SetDefault(&fs);
            Testing::LogCapture log;
            // Armed for one failure: "lost" uses it up and "kept" goes through.
            fs.FailNth({row.failing}, 1);

            Analytics::CustomEvent("lost");
            Analytics::CustomEvent("kept");
            // Either kind may fail now, whichever the third call reaches first. This second
            // failure must not add a second warning.
            fs.FailNth({Op::Open, Op::Write}, 1);
            Analytics::CustomEvent("lost again");
            // Unhooked before fs goes out of scope, or the default would point at a destroyed
            // object.
            FileSystem::SetDefault(nullptr);

            // Three holds only if the previous row's calls are gone from the record.
            EXPECT_EQ(CallLines("analytics").size(), 3u) << "the record keeps every call";
            EXPECT_EQ(LogFileLines(data), (std::vector<std::string>{"analytics custom_event name=\"kept\""}));
            EXPECT_EQ(log.Count(LogType::Warning, "[Services] the services log"), 1)
                << "one warning per file";
        }
        // Runs after the block, once the row's folder, file system and capture are destroyed, so
        // that the next row starts from a new engine context.
        Testing::ResetEngine();
    }
}

// The log has to follow the data path in force at each call, not the one it first wrote to.
TEST(ServiceLog, AnotherDataFolderGetsItsOwnLog) {
    Testing::TempDataFolder data;
    const std::string first = data.File("first"), second = data.File("second");
    Application::SetPersistentDataPath(first);
    Analytics::CustomEvent("in_first");
    Application::SetPersistentDataPath(second);
    Analytics::CustomEvent("in_second");

    auto lines = [](const std::string& folder) {
        return FileSystem::Real().ReadAll(folder + "/" + ServiceLog::kFileName).value_or("");
    };
    // The whole text is compared, so a line that strayed into the other folder's log fails here
    // too. A missing file reads as empty text and fails as well.
    EXPECT_EQ(lines(first), "analytics custom_event name=\"in_first\"\n");
    EXPECT_EQ(lines(second), "analytics custom_event name=\"in_second\"\n");
}

}  // namespace
}  // namespace Engine
