// The launch date and the inactivity check of the menu scene: the saved date is known once the
// backend's balances have arrived, and the check runs then, once.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "career/model/CareerEvents.h"
#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"
#include "shell/GameData.h"
#include "shell/InactivitySystem.h"
#include "shell/LaunchDateSystem.h"
#include "shell/LocalStorage.h"
#include "shell/SaveEvents.h"
#include "shell/SaveLoadSystem.h"
#include "shell/tests/SaveTestScene.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Career::MoneyValueSyncedEvent;
using Boltwick::Save::DataLaunchDate;
using Boltwick::Save::GameData;
using Boltwick::Save::InactivityDayEvent;
using Boltwick::Save::JsonDateTime;
using Boltwick::Save::LocalStorage;
using Boltwick::Save::Systems::InactivitySystem;
using Boltwick::Save::Systems::LaunchDateSystem;
using Boltwick::Save::Systems::SaveLoadSystem;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Framework::Data::SaveFormat;
using Framework::Data::Storage;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

// Runs the menu scene's save, launch date and inactivity systems under a fixed clock and records
// the day counts they announce. A test writes the last launch into the save file, loads the scene
// and sends the money event by hand in place of the backend; the previous launch date is then
// filled in and the check follows at once. Ending the scene writes the current clock time as the
// new launch date. The save file and the record in LocalStorage both outlive a scene, so
// simulating a new run means dropping the one in memory.
constexpr int kMenuScene = 2;
// Noon, so that the row five hours earlier still falls on the same calendar day.
const DateTime kNow(2025, 6, 1, 12, 0, 0, DateTimeKind::Utc);

// Hears what the channel would hear.
class ChannelProbe : public Halcyra::Managers::SystemBase, public Halcyra::IListen<InactivityDayEvent> {
public:
    void Activate() override { EventsExtensions::ListenGlobalEvent<InactivityDayEvent>(this); }
    void Deactivate() override { EventsExtensions::UnlistenGlobalEvent<InactivityDayEvent>(this); }
    void handleCallback(InactivityDayEvent arguments) override { Days.push_back(arguments.Days); }
    std::vector<int> Days;
};

// The menu scene's share of the save, in its order.
FrameworkTesting::StarterScene MenuScene(bool withSave = true) {
    FrameworkTesting::StarterScene scene;
    scene.Data = [](Core& core) { core.Add<DataLaunchDate>(); };
    // withSave is captured by value, because the returned scene calls this after the function has
    // ended.
    scene.Systems = [withSave](Core& core) {
        if (withSave) core.Add<SaveLoadSystem>();
        core.Add<LaunchDateSystem>();
        core.Add<InactivitySystem>();
        core.Add<ChannelProbe>();
    };
    return scene;
}

// Delivered within the call: the tests read the results on the next line without stepping a frame.
void MoneySynced() {
    EventsExtensions::SendGlobalEvent(nullptr, MoneyValueSyncedEvent{});
}

// The probe belongs to the loaded scene, so the list starts empty after each load and can't be
// read once the scenes have ended.
std::vector<int> Heard() {
    return Core::Get<ChannelProbe>()->Days;
}

class InactivitySystemTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Clock::SetUtcNow(kNow); }
    void TearDown() override {
        // The scenes end while the clock is still fixed, since leaving the menu stamps the launch
        // date from it. The temporary folder is a member and so still exists for that write.
        SaveTesting::EndScenes();
        Engine::Clock::Reset();
    }
    // Writes a complete new record in which just the date is set, replacing any earlier file.
    void SaveLastLaunch(DateTime when) {
        GameData record;
        record.LastLaunchDate = when;
        Storage::Save(record, SaveFormat::JSON);
    }

    Engine::Testing::TempDataFolder data;
    Engine::Testing::SteppedLoop loop;
};

TEST_F(InactivitySystemTest, TheDaysAwayAreAnnouncedFromOneToThreeHundredSeventy) {
    // Whole days count, with the remainder cut off: 1 day 23:59:59 gives 1, and 370 days 23 hours
    // gives 370. Less than a day, 371 days or a launch in the future announces nothing.
    struct Row {
        const char* what;
        std::optional<DateTime> lastLaunch;  // none: no save file
        std::vector<int> heard;
    } rows[] = {
        {"earlier today", kNow - TimeSpan(5, 0, 0), {}},
        {"one day ago", kNow - TimeSpan(1, 0, 0, 0), {1}},
        {"a day and 23 hours ago", kNow - TimeSpan(1, 23, 59, 59), {1}},
        {"370 days ago", kNow - TimeSpan(370, 23, 0, 0), {370}},
        {"371 days ago", kNow - TimeSpan(371, 0, 0, 0), {}},
        {"in the future: the clock was set back", kNow + TimeSpan(3, 0, 0, 0), {}},
        {"hours in the future", kNow + TimeSpan(3, 0, 0), {}},
        {"never: a first run", std::nullopt, {}},
    };
    for (const auto& row : rows) {
        // Ending the previous row's scene left a save file behind; the first-run row needs it
        // gone.
        std::filesystem::remove(data.File("data.gd"));
        if (row.lastLaunch) SaveLastLaunch(*row.lastLaunch);
        // Drops the record kept in memory, so that the scene takes its date from this row's file
        // rather than from the row before.
        LocalStorage::GameData().reset();
        SaveTesting::Load(kMenuScene, MenuScene());
        // Frames alone must not trigger the check; at this point no money event has been sent.
        loop.Frames(3);
        EXPECT_TRUE(Heard().empty()) << row.what << ": checked before the saved date was known";

        MoneySynced();
        EXPECT_EQ(Heard(), row.heard) << row.what;
        // The same list is expected again: a second check would have turned {1} into {1, 1}.
        MoneySynced();
        EXPECT_EQ(Heard(), row.heard) << row.what << ": checked twice";
        SaveTesting::EndScenes();
    }
}

TEST_F(InactivitySystemTest, WithoutASaveRecordThePreviousLaunchIsTheFileTimeOrigin) {
    SaveTesting::Load(kMenuScene, MenuScene(/*withSave=*/false));
    ASSERT_EQ(LocalStorage::GameData(), nullptr);
    // MinValue marks the date as not yet known; the money event replaces it even when there is no
    // record to read from.
    EXPECT_EQ(Core::Get<DataLaunchDate>()->PreviousLaunchDate, DateTime::MinValue());
    MoneySynced();
    EXPECT_EQ(Core::Get<DataLaunchDate>()->PreviousLaunchDate, DateTime(1601, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    // From 1601 to the fixed clock is about 155 thousand days, far above the limit of 370, so
    // nothing is announced.
    EXPECT_TRUE(Heard().empty());
}

TEST_F(InactivitySystemTest, LeavingTheMenuIsTheLaunchDateOfTheNextRun) {
    SaveLastLaunch(kNow - TimeSpan(30, 0, 0, 0));
    SaveTesting::Load(kMenuScene, MenuScene());
    MoneySynced();
    EXPECT_EQ(Core::Get<DataLaunchDate>()->PreviousLaunchDate, kNow - TimeSpan(30, 0, 0, 0));
    EXPECT_EQ(Heard(), std::vector<int>{30});

    const DateTime left = kNow + TimeSpan(2, 0, 0);
    // The clock moves before the scene ends, because the saved date is taken at that moment.
    Engine::Clock::SetUtcNow(left);
    SaveTesting::EndScenes();
    auto saved = Storage::Load<GameData>(SaveFormat::JSON);
    ASSERT_TRUE(saved.has_value());
    // The time of leaving is stored, two hours after the launch at kNow. It is read back from the
    // file, not from the record in memory.
    EXPECT_EQ(saved->LastLaunchDate, JsonDateTime(left));

    // The next run, three days later.
    LocalStorage::GameData().reset();
    // Three days and one hour after leaving gives 3. Had the first run's date stayed in the file,
    // the count would be 33.
    Engine::Clock::SetUtcNow(left + TimeSpan(3, 1, 0, 0));
    SaveTesting::Load(kMenuScene, MenuScene());
    MoneySynced();
    EXPECT_EQ(Heard(), std::vector<int>{3});
}

}  // namespace
