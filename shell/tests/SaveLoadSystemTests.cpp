// The save file through SaveLoadSystem, in scenes loaded as the game loads them: when it is read
// and written, and what a damaged file, an unreadable file or a failing disk leave behind.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/FileSystem.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"
#include "racing/model/ITrack.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"
#include "shell/SaveEvents.h"
#include "shell/SaveLoadSystem.h"
#include "shell/tests/SaveTestScene.h"
#include "testing/EngineContext.h"
#include "testing/FaultyFileSystem.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Save::GameData;
using Boltwick::Save::LocalStorage;
using Boltwick::Save::SaveDataEvent;
using Boltwick::Save::Systems::SaveLoadSystem;
using Engine::LogType;
using Engine::Testing::FaultyFileSystem;
using Framework::Data::SaveFormat;
using Framework::Data::Storage;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Op = FaultyFileSystem::Op;

// Build indexes the scripted scene is registered under. Two different ones are needed so that a
// test can end one scene by loading the next within the same run.
constexpr int kLoginScene = 1;
constexpr int kMenuScene = 2;
// Twenty of these make the autosave's 5 s exactly.
constexpr float kQuarter = 0.25f;

// Ticks after SaveLoadSystem in the same update pass.
class LaterSystem : public Halcyra::Managers::SystemBase, public Halcyra::ITick {
public:
    // Counts update passes that got this far. The count equals the number of stepped frames only
    // if nothing thrown earlier in a pass cuts it short.
    void Tick() override { ++Ticks; }
    int Ticks = 0;
};

// Disposed after SaveLoadSystem, since it is registered before it.
class EarlierSystem : public Halcyra::Managers::SystemBase {
public:
    void Dispose() override {
        // Tests that don't watch the teardown leave the pointer null, and their scenes are
        // disposed all the same.
        if (disposed != nullptr) *disposed = true;
    }
    // Static because the core builds the system by type, so a test has no constructor through
    // which to hand the pointer in.
    static inline bool* disposed = nullptr;
};

FrameworkTesting::StarterScene SaveScene() {
    FrameworkTesting::StarterScene scene;
    // The order of these three lines is what the tests rely on: it puts one witness behind
    // SaveLoadSystem in the update pass and the other behind it in the teardown.
    scene.Systems = [](Core& core) {
        core.Add<EarlierSystem>();
        core.Add<SaveLoadSystem>();
        core.Add<LaterSystem>();
    };
    return scene;
}

// The tests look at the file right after this call, so the save has to be finished before it
// returns.
void SendSave() {
    EventsExtensions::SendGlobalEvent(nullptr, SaveDataEvent{});
}

GameData WithMoney(int32_t money) {
    // The other members keep their defaults, so two such records differ only in their money.
    GameData record;
    record.SoftMoney = money;
    return record;
}

class SaveLoadSystemTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A test's FaultyFileSystem is a local and is already destroyed here. The default must
        // stop pointing to it before EndScenes, whose scene-end save would otherwise go through a
        // dead object.
        Engine::FileSystem::SetDefault(nullptr);
        SaveTesting::EndScenes();
        // The pointer refers to a local of the finished test, so the next test must not inherit
        // it.
        EarlierSystem::disposed = nullptr;
    }
    std::string SavePath() const { return data.File("data.gd"); }
    std::string SaveText() const { return SaveTesting::ReadFile(SavePath()); }
    // The money of the record on disk, read as the game reads it.
    int32_t MoneyOnDisk() const {
        auto read = Storage::Load<GameData>(SaveFormat::JSON);
        // -1 stands for no record read, which keeps it apart from the 0 of a fresh record.
        return read ? read->SoftMoney : -1;
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder data;
    Engine::Testing::SteppedLoop loop;
};

TEST_F(SaveLoadSystemTest, FirstRunWritesAFreshRecordAfterFiveSecondsOfRealTime) {
    SaveTesting::Load(kLoginScene, SaveScene());
    ASSERT_NE(LocalStorage::GameData(), nullptr);
    // 19 steps of 0.25 s make 4.75 s, still short of the autosave; the single step below brings it
    // to 5.0 s. A quarter is exact in binary, so the sum carries no rounding error that could
    // shift the frame.
    loop.Frames(19, kQuarter);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    loop.Step(kQuarter);
    ASSERT_TRUE(std::filesystem::exists(SavePath()));
    const std::string fixture = SaveTesting::ReadFile(std::string(BOLTWICK_SOURCE_DIR) +
                                                      "/shell/tests/fixtures/GameDataFirstRun.json");
    // The whole text is compared, so a new member, another order or other spacing in the saved
    // record needs a new fixture.
    EXPECT_EQ(SaveText(), fixture);
}

TEST_F(SaveLoadSystemTest, AutosaveCountsRealTimeWhileTheGameIsPaused) {
    FaultyFileSystem fs;
    Engine::FileSystem::SetDefault(&fs);
    SaveTesting::Load(kLoginScene, SaveScene());
    // Scaled time now stands still, so a timer built on it would never reach 5 s in the 20 frames
    // that follow.
    Engine::Time::SetTimeScale(0);
    loop.Frames(20, kQuarter);
    // A save ends by renaming its new file into place, so the number of renames is the number of
    // completed saves.
    EXPECT_EQ(fs.Calls(Op::Rename), 1);
    EXPECT_EQ(MoneyOnDisk(), 0);

    // A save event in the frame of the next autosave: two writes of the same record.
    LocalStorage::GameData()->SoftMoney = 7;
    // These 19 frames bring the second interval to 4.75 s. The event then makes write two and the
    // next step makes write three, which shows that a save event does not restart the autosave
    // interval.
    loop.Frames(19, kQuarter);
    EXPECT_EQ(fs.Calls(Op::Rename), 1);
    SendSave();
    const std::string afterEvent = SaveText();
    loop.Step(kQuarter);
    EXPECT_EQ(fs.Calls(Op::Rename), 3);
    EXPECT_EQ(SaveText(), afterEvent);
    EXPECT_EQ(MoneyOnDisk(), 7);
}

TEST_F(SaveLoadSystemTest, TheFileIsReadOncePerRunAndWrittenAtEachSceneEnd) {
    Storage::Save(WithMoney(100), SaveFormat::JSON);
    SaveTesting::Load(kLoginScene, SaveScene());
    const std::shared_ptr<GameData> record = LocalStorage::GameData();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->SoftMoney, 100);

    // The file changes on disk; the next scene keeps the record of this run.
    Storage::Save(WithMoney(999), SaveFormat::JSON);
    // Three values are now in play: 999 on disk, 100 as first read and 150 in memory. Finding 150
    // in both places after the load shows that memory won and that the file was not read again.
    record->SoftMoney = 150;
    SaveTesting::Load(kMenuScene, SaveScene());
    EXPECT_EQ(LocalStorage::GameData(), record);
    EXPECT_EQ(record->SoftMoney, 150);
    EXPECT_EQ(MoneyOnDisk(), 150) << "the login scene's end wrote the run's record";

    // A new run reads it again.
    SaveTesting::EndScenes();
    Engine::Testing::ResetEngine();
    SaveTesting::Load(kLoginScene, SaveScene());
    ASSERT_NE(LocalStorage::GameData(), nullptr);
    // The old record is still held by this test, so its address cannot be reused and the
    // comparison really tells two objects apart.
    EXPECT_NE(LocalStorage::GameData(), record);
    EXPECT_EQ(LocalStorage::GameData()->SoftMoney, 150);
}

TEST_F(SaveLoadSystemTest, AFileWithoutAReadableRecordGivesFreshProgressAndIsNeverSavedOver) {
    // One content of the save file per row. The damaged ones must be found again unchanged under
    // another name; the last two hold nothing worth keeping, so no copy is expected.
    struct Row {
        const char* content;
        bool keptAside;  // damaged: moved aside, so a fresh save may take its place
    } rows[] = {
        {R"({"SoftMoney": 12, "OpenedCars": [1, )", true},  // torn text
        {R"({"SoftMoney": "lots"})", true},                 // a member of the wrong type
        {R"({"TuningData": {"keys": 3}})", true},           // a nested member of the wrong type
        {R"([1, 2, 3])", true},                             // not an object
        {"", false},                                        // empty
        {"null", false},                                    // the JSON null
    };
    for (const auto& row : rows) {
        SaveTesting::WriteFile(SavePath(), row.content);
        log.Clear();
        SaveTesting::Load(kLoginScene, SaveScene());
        ASSERT_NE(LocalStorage::GameData(), nullptr) << row.content;
        EXPECT_EQ(LocalStorage::GameData()->SoftMoney, 0) << row.content;
        // The fresh record must have its full tuning capacity even when the damaged text held a
        // broken TuningData.
        EXPECT_EQ(LocalStorage::GameData()->TuningData.Capacity(), GameData::kTuningDataCapacity);
        EXPECT_EQ(log.Count(LogType::Warning, "[SaveLoadSystem]"), 1) << row.content;

        // Whatever lies in the folder besides data.gd is taken for the copy moved aside, so the
        // test needs no knowledge of that copy's name.
        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
            if (entry.path().filename() != "data.gd") aside.push_back(entry.path());
        ASSERT_EQ(aside.size(), row.keptAside ? 1u : 0u) << row.content;

        // A value other than the fresh 0 shows that the save below really reached the disk.
        LocalStorage::GameData()->SoftMoney = 5;
        SendSave();
        EXPECT_EQ(MoneyOnDisk(), 5) << row.content;
        for (const auto& path : aside) {
            EXPECT_EQ(SaveTesting::ReadFile(path), row.content);
            // A copy left here would be counted again in the next row.
            std::filesystem::remove(path);
        }
        // The next row is a new run.
        SaveTesting::EndScenes();
        // While a record is kept, a new scene carries on with it. Dropping it makes the next Load
        // read that row's file.
        LocalStorage::GameData().reset();
    }
}

TEST_F(SaveLoadSystemTest, AFileThatCannotBeReadIsLeftAloneForTheRun) {
    Storage::Save(WithMoney(100), SaveFormat::JSON);
    const std::string onDisk = SaveText();
    FaultyFileSystem fs;
    Engine::FileSystem::SetDefault(&fs);
    // Only the first read fails, and the record was stored before this file system was installed,
    // so the failure hits the read at scene load. Later reads would succeed, yet the file must
    // still not be written.
    fs.FailNth({Op::ReadAll}, 1, EACCES);
    SaveTesting::Load(kLoginScene, SaveScene());
    ASSERT_NE(LocalStorage::GameData(), nullptr);
    EXPECT_EQ(LocalStorage::GameData()->SoftMoney, 0);

    // Every trigger of this run, in this scene and the next, leaves the file as it was.
    LocalStorage::GameData()->SoftMoney = 5;
    SendSave();
    // 40 quarters are 10 s, time for two autosaves.
    loop.Frames(40, kQuarter);
    SaveTesting::Load(kMenuScene, SaveScene());
    SendSave();
    SaveTesting::EndScenes();
    EXPECT_EQ(fs.Calls(Op::Rename), 0);
    EXPECT_EQ(SaveText(), onDisk);
    EXPECT_EQ(log.Count(LogType::Error, "[SaveLoadSystem] the save file cannot be read"), 1);
    // An unreadable file is reported as one error, while a damaged one gives a warning; the two
    // cases must not be mixed up.
    EXPECT_EQ(log.Count(LogType::Warning, "[SaveLoadSystem]"), 0);
}

TEST_F(SaveLoadSystemTest, AFailedWriteKeepsTheRecordAndTheNextTriggerWritesIt) {
    Storage::Save(WithMoney(7), SaveFormat::JSON);
    bool earlierDisposed = false;
    EarlierSystem::disposed = &earlierDisposed;
    FaultyFileSystem fs;
    Engine::FileSystem::SetDefault(&fs);
    Core* core = SaveTesting::Load(kLoginScene, SaveScene());
    ASSERT_NE(core, nullptr);
    LocalStorage::GameData()->SoftMoney = 42;

    // The disk refuses the autosave and then the save event.
    fs.FailNth({Op::Write}, 1, ENOSPC);
    fs.FailNth({Op::Write}, 2, ENOSPC);
    loop.Frames(20, kQuarter);
    EXPECT_EQ(Core::Get<LaterSystem>()->Ticks, 20) << "the failing autosave ended the frame's ticks";
    EXPECT_NO_THROW(SendSave());
    EXPECT_EQ(fs.FailuresInjected(), 2);
    EXPECT_EQ(MoneyOnDisk(), 7) << "the old save is whole";
    EXPECT_EQ(LocalStorage::GameData()->SoftMoney, 42);
    EXPECT_EQ(log.Count(LogType::Error, "[Storage] the save failed"), 2);
    // Two failed saves give two Storage errors but a single warning from the system, which speaks
    // again only when a save succeeds.
    EXPECT_EQ(log.Count(LogType::Warning, "[SaveLoadSystem] the progress could not be saved"), 1);

    SendSave();
    EXPECT_EQ(MoneyOnDisk(), 42);
    EXPECT_EQ(log.Count(LogType::Log, "[SaveLoadSystem] saving works again"), 1);

    // The scene-end save fails too, and the rest of the teardown still runs.
    LocalStorage::GameData()->SoftMoney = 43;
    // The count starts at this call, since the successful save above has already renamed once.
    // Failing the rename instead of the write tests the last step, when the new text is written
    // but not yet in place.
    fs.FailNth({Op::Rename}, 1, EIO);
    SaveTesting::EndScenes();
    EXPECT_TRUE(earlierDisposed);
    EXPECT_EQ(MoneyOnDisk(), 42);
    // The record outlives its scene, so the 43 that missed the disk is still in memory.
    EXPECT_EQ(LocalStorage::GameData()->SoftMoney, 43);
}

TEST_F(SaveLoadSystemTest, AResetOfTheKeptStateIsWrittenOverTheFileByTheNextSave) {
    struct Track : Boltwick::Game::ITrack {
        const std::string& Name() const override { return name; }
        Boltwick::Mode RaceMode() const override { return Boltwick::Mode::Drift; }
        std::string name = "track_zd1";
    };
    Storage::Save(WithMoney(100), SaveFormat::JSON);
    SaveTesting::Load(kLoginScene, SaveScene());
    // Holding the old record keeps its address taken, so the inequality after the reset cannot
    // fail by reuse of the same memory.
    const std::shared_ptr<GameData> before = LocalStorage::GameData();
    // The track, the car and the sync flag get values other than their defaults, or the checks
    // after the reset would pass without it.
    LocalStorage::ChoosedTrack() = std::make_shared<Track>();
    LocalStorage::ChoosedCarInfo().InstanceId = 12;
    LocalStorage::IsTuningSynced() = true;

    LocalStorage::Reset();
    ASSERT_NE(LocalStorage::GameData(), nullptr);
    EXPECT_NE(LocalStorage::GameData(), before);
    EXPECT_EQ(LocalStorage::GameData()->SoftMoney, 0);
    EXPECT_EQ(LocalStorage::ChoosedTrack(), nullptr);
    EXPECT_EQ(LocalStorage::ChoosedCarInfo().InstanceId, 0);
    EXPECT_EQ(LocalStorage::ChoosedCarInfo().Car, nullptr);
    EXPECT_FALSE(LocalStorage::IsTuningSynced());
    // The reset touches memory only: the disk keeps 100 until the save event writes the fresh 0
    // over it.
    EXPECT_EQ(MoneyOnDisk(), 100);
    SendSave();
    EXPECT_EQ(MoneyOnDisk(), 0);
}

}  // namespace
