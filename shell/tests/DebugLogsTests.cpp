// The in-game log list in a developer build's scene: what reaches it from the engine log and the
// events, when it stops listening, and the automatic thinning over stepped frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DeveloperToolsTestScene.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "shell/DebugLog.h"
#include "shell/DebugLogsAutoClearSystem.h"
#include "shell/DebugLogsSystem.h"

namespace {

using Boltwick::Debuging::DataLogs;
using Boltwick::Debuging::DebugAddLogEvent;
using Boltwick::Debuging::DebugClearLogsEvent;
using Boltwick::Debuging::DebugLog;
using Boltwick::Debuging::DebugLogsAutoClearSystem;
using Boltwick::Debuging::DebugLogsSystem;
using Boltwick::Debuging::DebugRemoveLogEvent;
using Boltwick::Debuging::DebugSetAutoClearEvent;
using DeveloperToolsTesting::Heard;
using Engine::LogType;
using Halcyra::Core;

class DebugLogsTest : public DeveloperToolsTesting::DeveloperToolsScene {
protected:
    // A developer build's scene whose list starts empty (the scene's own start-up lines cleared).
    void StartWithEmptyList() {
        StartScene(true, {}, [](Core& core) { core.Add<Heard<DebugRemoveLogEvent>>(); });
        ASSERT_NE(Core::Get<DataLogs>(), nullptr);
        Send(DebugClearLogsEvent{});
    }
    static std::vector<DebugLog> Logs() {
        const auto& list = Core::Get<DataLogs>()->DebugLogs;
        return {list.begin(), list.end()};
    }
};

TEST_F(DebugLogsTest, ThePackAddsTheListThenItsTwoSystems) {
    StartScene(true);
    auto* logs = Core::Get<DataLogs>();
    ASSERT_NE(logs, nullptr);
    EXPECT_NE(Core::Get<DebugLogsSystem>(), nullptr);
    EXPECT_NE(Core::Get<DebugLogsAutoClearSystem>(), nullptr);
    EXPECT_FALSE(logs->IsAutoClear.Value());
    EXPECT_EQ(logs->ClearDelayTime.Value(), 10.0f);
    EXPECT_EQ(logs->ClearElapsedTime.Value(), 0.0f);
}

TEST_F(DebugLogsTest, EngineLinesAndAddedRecordsArriveInOrderAndTheEventsRemoveAndClear) {
    StartWithEmptyList();
    Engine::Log::Info("[Test] one");
    Engine::Log::Warning("two");
    Send(DebugAddLogEvent{{LogType::Exception, "three", "at Main()"}});
    EXPECT_EQ(Logs(), (std::vector<DebugLog>{{LogType::Log, "[Test] one", ""},
                                             {LogType::Warning, "two", ""},
                                             {LogType::Exception, "three", "at Main()"}}));

    // A line logged on a worker reaches the list on the main loop, at the next update tick.
    std::thread([] { Engine::Log::Error("[Worker] done"); }).join();
    EXPECT_EQ(Logs().size(), 3u);
    loop.Step();
    ASSERT_EQ(Logs().size(), 4u);
    EXPECT_EQ(Logs().back(), (DebugLog{LogType::Error, "[Worker] done", ""}));

    // Only a record equal in all three fields goes, and only the first of equal ones.
    Engine::Log::Warning("two");
    Send(DebugRemoveLogEvent{{LogType::Exception, "three", ""}});
    Send(DebugRemoveLogEvent{{LogType::Log, "two", ""}});
    EXPECT_EQ(Logs().size(), 5u);
    Send(DebugRemoveLogEvent{{LogType::Warning, "two", ""}});
    EXPECT_EQ(Logs(), (std::vector<DebugLog>{{LogType::Log, "[Test] one", ""},
                                             {LogType::Exception, "three", "at Main()"},
                                             {LogType::Error, "[Worker] done", ""},
                                             {LogType::Warning, "two", ""}}));

    Send(DebugClearLogsEvent{});
    EXPECT_TRUE(Logs().empty());
}

TEST_F(DebugLogsTest, ALineTheListsOwnHearersLogAsARecordArrivesIsNotListed) {
    StartWithEmptyList();
    // A hearer that logs on every new record, as a redraw that logs would: listing its line would
    // call it again without end.
    int heard = 0;
    auto echo = Core::Get<DataLogs>()->DebugLogs.ObserveAdd().Subscribe([&](const auto&) {
        ++heard;
        Engine::Log::Info("[Echo] a record arrived");
    });
    Engine::Log::Info("[Test] one");
    Engine::Log::Info("[Test] two");
    echo.Dispose();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(Logs(),
              (std::vector<DebugLog>{{LogType::Log, "[Test] one", ""}, {LogType::Log, "[Test] two", ""}}));
    // The log's other sinks still have the echo.
    EXPECT_EQ(log.Count(LogType::Log, "[Echo] a record arrived"), 2);
}

TEST_F(DebugLogsTest, AfterTheSceneEndsTheEngineLogNoLongerReachesTheList) {
    StartWithEmptyList();
    auto logs = Core::Get<DataLogs>()->shared_from_this();
    Engine::Log::Info("[Test] before");
    ASSERT_EQ(logs->DebugLogs.Count(), 1);

    FrameworkTesting::StarterScene other;
    other.Name = "Other";
    other.Register(kScene + 1);
    FrameworkTesting::LoadStarterScene(kScene + 1);
    loop.Step();
    Engine::Log::Info("[Test] after");
    loop.Step();
    EXPECT_EQ(logs->DebugLogs.Count(), 1);
}

TEST_F(DebugLogsTest, AutoClearRemovesTheNewestRecordEveryTenSecondsOfRealTime) {
    struct Row {
        const char* what;
        int records;
        bool autoClear;
        float timeScale;
        int seconds;
        int left;
        // What the thinning asked to remove, oldest request first.
        std::vector<std::string> removed;
    } rows[] = {
        {"25 records, 10 s", 25, true, 1, 10, 24, {"[Test] 24"}},
        {"25 records, 20 s", 25, true, 1, 20, 23, {"[Test] 24", "[Test] 23"}},
        {"just under 10 s", 25, true, 1, 9, 25, {}},
        {"a paused game", 25, true, 0, 10, 24, {"[Test] 24"}},
        {"auto-clear off", 25, false, 1, 20, 25, {}},
        {"an empty list asks for an empty record", 0, true, 1, 10, 0, {""}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StartWithEmptyList();
        for (int i = 0; i < row.records; ++i) Engine::Log::Info("[Test] " + std::to_string(i));
        if (row.autoClear) Send(DebugSetAutoClearEvent{true});
        Engine::Time::SetTimeScale(row.timeScale);
        loop.Step(0.0f);
        // Quarter seconds add up exactly.
        loop.Frames(row.seconds * 4, 0.25f);
        Engine::Time::SetTimeScale(1);
        EXPECT_EQ(Core::Get<DataLogs>()->DebugLogs.Count(), row.left);
        std::vector<std::string> removed;
        for (const auto& event : Core::Get<Heard<DebugRemoveLogEvent>>()->Events)
            removed.push_back(event.Value.Log);
        EXPECT_EQ(removed, row.removed);
        if (!row.records) {
            EXPECT_EQ(Core::Get<Heard<DebugRemoveLogEvent>>()->Events.at(0).Value, DebugLog{});
        }
    }
}

}  // namespace
