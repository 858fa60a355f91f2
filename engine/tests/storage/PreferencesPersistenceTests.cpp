// When preference changes reach the disk: once at the end of their frame, at a scene's end, at
// quit, or at once through Flush; and what a crash in the middle of a write leaves.
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Preferences.h"
#include "testing/EngineContext.h"
#include "testing/FaultyFileSystem.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

using Op = Testing::FaultyFileSystem::Op;

std::optional<std::string> OnDisk(const Testing::TempDataFolder& data) {
    return FileSystem::Real().ReadAll(data.File("prefs.json"));
}

bool OnDiskHas(const Testing::TempDataFolder& data, const std::string& key) {
    auto text = OnDisk(data);
    return text && text->find("\"" + key + "\"") != std::string::npos;
}

TEST(PreferencesPersistence, ChangesReachTheDiskInOneWriteAtTheEndOfTheirFrame) {
    struct Row {
        const char* what;
        std::function<void()> change;
        int level;  // what "level" reads after a reload (-1: gone)
        bool nameKept;
    } rows[] = {
        {"a set", [] { Preferences::SetInt("level", 2); }, 2, true},
        {"a deleted key", [] { Preferences::DeleteKey("level"); }, -1, true},
        {"everything deleted", [] { Preferences::DeleteAll(); }, -1, false},
    };
    Testing::FaultyFileSystem fs;
    Testing::SteppedLoop loop;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Testing::TempDataFolder data;
        Preferences::SetFileSystem(&fs);
        ASSERT_TRUE(Preferences::SetInt("level", 1));
        ASSERT_TRUE(Preferences::SetString("name", "Zoë"));
        ASSERT_TRUE(Preferences::Flush());
        const auto before = OnDisk(data);
        ASSERT_TRUE(before.has_value());
        fs.Clear();

        // The change, then a dragged slider, in the frame's update; the disk looked at just before the
        // frame's end.
        std::optional<std::string> beforeFrameEnd;
        int update = PlayerLoop::AddHook(LoopPhase::UpdateTick, [&] {
            row.change();
            for (int i = 1; i <= 5; ++i) Preferences::SetFloat("volume", 0.1f * static_cast<float>(i));
        });
        int late = PlayerLoop::AddHook(LoopPhase::PostLate, [&] { beforeFrameEnd = OnDisk(data); });
        loop.Step();
        PlayerLoop::RemoveHook(update);
        PlayerLoop::RemoveHook(late);

        EXPECT_EQ(beforeFrameEnd, before) << "nothing is written before the frame ends";
        EXPECT_EQ(fs.Calls(Op::Rename), 1) << "the frame's changes are written once";
        loop.Frames(3);
        EXPECT_EQ(fs.Calls(Op::Open), 1) << "frames without changes write nothing";

        Preferences::Reset();
        EXPECT_EQ(Preferences::GetInt("level", -1), row.level);
        EXPECT_EQ(Preferences::GetString("name", "gone"), row.nameKept ? "Zoë" : "gone");
        EXPECT_EQ(Preferences::GetFloat("volume", -1.0f), 0.5f);
    }
}

TEST(PreferencesPersistence, ChangesMadeBeforeTheGameEndsAreOnDiskAfterIt) {
    Testing::TempDataFolder data;
    {
        SCOPED_TRACE("the engine context ends without another frame");
        ASSERT_TRUE(Preferences::SetInt("lastCar", 7));
        EXPECT_FALSE(OnDiskHas(data, "lastCar"));
        Testing::ResetEngine();
        EXPECT_TRUE(OnDiskHas(data, "lastCar"));
        EXPECT_EQ(Preferences::GetInt("lastCar", 0), 7);
    }
    {
        SCOPED_TRACE("the game quits from inside a frame, as its quit button does");
        PlayerLoop::AddHook(LoopPhase::UpdateTick, [] {
            Preferences::SetInt("quitting", 1);
            Application::Quit();
        });
        PlayerLoop::RunRealtime(600.0f, 50, 5.0);
        EXPECT_EQ(Time::FrameCount(), 1);
        EXPECT_TRUE(OnDiskHas(data, "quitting")) << "on disk before the context ends";
    }
}

// Sets a preference while its scene ends, as a screen that saves its state when it goes.
class RemembersOnDestroy : public Component {
protected:
    void OnDestroy() override { Preferences::SetInt("leftGarage", 1); }
};

TEST(PreferencesPersistence, AScenesEndWritesWhatChangedUntilThenAndWhileItEnded) {
    Testing::TempDataFolder data;
    SceneManager::Register(0, "Garage",
                           [](Scene&) { SceneObject::Create("menu")->AddComponent<RemembersOnDestroy>(); });
    SceneManager::Register(1, "Race", [](Scene&) {});
    SceneManager::LoadScene(0);
    ASSERT_TRUE(Preferences::SetInt("car", 7));
    EXPECT_FALSE(OnDiskHas(data, "car"));

    // No frame runs: the single load's teardown writes.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(OnDiskHas(data, "car"));
    EXPECT_TRUE(OnDiskHas(data, "leftGarage"));
}

TEST(PreferencesPersistence, ACrashInTheMiddleOfAWriteLeavesTheLastWholeFile) {
    Testing::SteppedLoop loop;
    // Fails each step of the second frame's write in turn, until the write has no step left to fail.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("failing step " + std::to_string(n));
        ASSERT_LT(n, 50) << "a write takes a handful of steps";
        Testing::FaultyFileSystem fs;
        Testing::TempDataFolder data;
        Preferences::SetFileSystem(&fs);
        Preferences::SetInt("level", 1);
        Preferences::SetString("name", "first");
        loop.Step();
        const auto first = OnDisk(data);
        ASSERT_TRUE(first.has_value());

        fs.FailNth({}, n);
        Preferences::SetInt("level", 2);
        Preferences::SetString("name", "second frame, a longer text than the first");
        loop.Step();
        // What a crash right now would leave.
        const auto left = OnDisk(data);
        const bool failed = fs.FailuresInjected() == 1;
        EXPECT_EQ(Preferences::GetInt("level", 0), 2) << "memory keeps the frame's changes";

        fs.Clear();
        ASSERT_TRUE(Preferences::Flush());
        const auto second = OnDisk(data);
        ASSERT_NE(first, second);
        EXPECT_TRUE(left == first || left == second) << (left ? *left : "no file");
        if (!failed) break;
    }
}

TEST(PreferencesPersistence, FlushWritesAtOnceAndAFailedWriteWaitsForTheNextChange) {
    Testing::LogCapture log;
    Testing::FaultyFileSystem fs;
    Testing::TempDataFolder data;
    Testing::SteppedLoop loop;
    Preferences::SetFileSystem(&fs);

    ASSERT_TRUE(Preferences::SetFloat("volume", 0.5f));
    EXPECT_FALSE(OnDiskHas(data, "volume"));
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_TRUE(OnDiskHas(data, "volume"));
    EXPECT_EQ(fs.Calls(Op::Rename), 1);
    EXPECT_TRUE(Preferences::Flush());
    loop.Step();
    EXPECT_EQ(fs.Calls(Op::Open), 1) << "nothing was waiting";

    // The frame's write fails: logged once, and not tried again by every later frame.
    fs.FailNth({Op::Rename}, 1, ENOSPC);
    ASSERT_TRUE(Preferences::SetFloat("volume", 0.75f));
    loop.Step();
    EXPECT_EQ(log.Count(LogType::Error, "prefs.json"), 1);
    const int opens = fs.Calls(Op::Open);
    loop.Frames(5);
    EXPECT_EQ(fs.Calls(Op::Open), opens);
    EXPECT_EQ(log.Count(LogType::Error), 1);

    // The same value again is a change the disk has not seen: written at the frame's end.
    ASSERT_TRUE(Preferences::SetFloat("volume", 0.75f));
    loop.Step();
    EXPECT_EQ(fs.Calls(Op::Open), opens + 1);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    Preferences::Reset();
    EXPECT_EQ(Preferences::GetFloat("volume"), 0.75f);
}

}  // namespace
}  // namespace Engine
