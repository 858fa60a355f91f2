// The device notifications on the phone's stand-in: the start-up hook's manager and channel, the
// comeback reminder on focus changes under an injected clock and time-zone offset in the device's
// language (never the game's), the reminder after it expired, the work-done notices of tuning and
// video starts with the save's switches, the switches mirrored into the save, and the test
// component.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NotificationsTestScene.h"
#include "career/model/GameVideoEvents.h"
#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/core/Scene.h"
#include "engine/services/NotificationsStandIn.h"
#include "garage/model/DataCar.h"
#include "garage/model/ScriptableCar.h"
#include "shell/DataLocalPushNotifications.h"
#include "shell/PushDebug.h"
#include "shell/PushNotifications.h"
#include "shell/PushNotificationsLocalPack.h"
#include "testing/EngineContext.h"
#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningEvents.h"

namespace NotificationsTesting {
namespace {

using namespace Boltwick;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;
using Engine::Services::NotificationsStandIn;
using Engine::Services::PendingNotification;
using PushNotifications::DataLocalPushNotifications;
using PushNotifications::Push;

constexpr int kFirstScene = 0;
// The comeback reminder is scheduled under this fixed id, while the work notices carry none; that
// difference is how the helpers below tell the two kinds apart.
constexpr std::int32_t kReminder = Push::BE_BACK_NOTIFICATION_ID;

// Local time: three hours ahead of UTC.
const TimeSpan kOffset = TimeSpan::FromSeconds(3 * 3600);

// Fixture for the notification tests. It puts the engine on a hand-moved clock at a known local
// time and offers helpers to launch the app and read the pending notices. Nothing here advances
// the clock by itself, so expected due times can be written as plain dates.
class DeviceNotifications : public ::testing::Test {
protected:
    // Done in the constructor and not in SetUp because the derived fixture launches the app from
    // its own constructor, which runs right after this one and needs the clock, offset and string
    // table already in place.
    DeviceNotifications() { Prepare(); }
    // The save record and the clock source are global to the process, so both are put back here;
    // otherwise the next test would begin with this test's switches and time.
    ~DeviceNotifications() override {
        Save::LocalStorage::GameData().reset();
        Engine::Clock::Reset();
    }

    // What the device gives every run: the clock at 10:00 local, the time zone, the string table.
    void Prepare() {
        // Set again although the member is built with the same time: the reminder test calls
        // Prepare once per case, and the case before it has already moved this clock on by two
        // hours.
        clock->Set(DateTime(2026, 3, 10, 7, 0, 0, DateTimeKind::Utc));
        Engine::Clock::SetSource(clock);
        Engine::Clock::SetLocalOffset(kOffset);
        // The game's real string table is loaded, so the titles and bodies expected in the tests
        // are the shipped texts, and a change of wording in loc.xml makes them fail.
        Engine::Assets::AddText("loc", ReadFile(std::filesystem::path(BOLTWICK_SOURCE_DIR) / "content" / "loc.xml"));
    }
    template <class E>
    static void Send(E event) {
        Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, std::move(event));
    }

    // The app loads: the first scene wakes and the start-up hooks run.
    static void Launch() {
        // The hook has to be registered before the first scene loads, since that load is what runs
        // it; after this call the manager and its channel exist.
        Push::RegisterStartupHook();
        Engine::SceneManager::Register(kFirstScene, "First", [](Engine::Scene&) {});
        Engine::SceneManager::LoadScene(kFirstScene);
    }
    // Builds a time in March 2026, the month the clock starts in. The kind is Local, so the offset
    // is already included: Local(10, 10) is the 10th at 10:00, which is 07:00 UTC.
    static DateTime Local(int day, int hour, int minute = 0, int second = 0) {
        return DateTime(2026, 3, day, hour, minute, second, DateTimeKind::Local);
    }
    // Null when no reminder is pending, which covers both one that was never scheduled and one
    // that was delivered or has expired.
    static std::shared_ptr<const PendingNotification> Reminder() { return NotificationsStandIn::PendingWithId(kReminder); }
    static std::vector<std::shared_ptr<const PendingNotification>> WorkNotices() {
        std::vector<std::shared_ptr<const PendingNotification>> out;
        // The id is optional, and an empty optional compares unequal to any number, so notices
        // without an id are kept here and the reminder alone is left out.
        for (const auto& p : NotificationsStandIn::Pending())
            if (p->Notification().Id != kReminder) out.push_back(p);
        return out;
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    // UTC 07:00 on the 10th: 10:00 local.
    std::shared_ptr<Engine::ManualUtcClock> clock =
        std::make_shared<Engine::ManualUtcClock>(DateTime(2026, 3, 10, 7, 0, 0, DateTimeKind::Utc));
};

// Runs the full round of leaving, delivery and return for three language pairs. In the first two
// the device and the game differ, so a title taken from the game's language would fail; in the
// third a French device gets the English text.
TEST_F(DeviceNotifications, TheReminderIsDue24HoursAfterTheLatestFocusChangeInTheDevicesLanguage) {
    const struct {
        Engine::SystemLanguage device;
        Engine::SystemLanguage game;
        const char* title;
        const char* body;
    } cases[] = {
        {Engine::SystemLanguage::Russian, Engine::SystemLanguage::English, "Boltwick нуждается в вас!",
         "Вас давно не было в гараже. Сотрудники скучают по вам!"},
        {Engine::SystemLanguage::English, Engine::SystemLanguage::Russian, "Boltwick needs you!",
         "You haven't been in the garage for a long time. Employees miss you!"},
        {Engine::SystemLanguage::French, Engine::SystemLanguage::French, "Boltwick needs you!",
         "You haven't been in the garage for a long time. Employees miss you!"},
    };
    // All cases share one fixture object, so each begins by resetting the engine and preparing it
    // again. Without that, the channel count and the pending reminder of one case would leak into
    // the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(Engine::LanguageName(c.device));
        Engine::Testing::ResetEngine();
        // Opened per case, after the reset, so the error count at the end of the loop body covers
        // this case alone.
        Engine::Testing::LogCapture capture;
        Prepare();
        // The device language is set before Launch and before any focus change, so it is in force
        // whenever the reminder's texts are chosen.
        Engine::Application::SetDeviceLanguage(c.device);
        Localization::Localizator::SetLanguage(c.game);
        Launch();
        const auto channels = NotificationsStandIn::Channels();
        ASSERT_EQ(channels.size(), 1u);
        EXPECT_EQ(channels[0].Id, "channel_id");
        EXPECT_EQ(channels[0].Name, "Default Game Channel");
        EXPECT_EQ(channels[0].Description, "Generic notifications");
        EXPECT_EQ(Reminder(), nullptr) << "no reminder before the first focus change";

        // The player leaves at 10:00.
        Engine::Application::RaiseFocusChanged(false);
        auto left = Reminder();
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->Notification().Title, c.title);
        EXPECT_EQ(left->Notification().Body, c.body);
        // Leaving at 10:00 on the 10th plus 24 hours gives 10:00 on the 11th. The next check pins
        // the kind as well, because the device is handed local time and not UTC.
        EXPECT_EQ(left->Notification().DeliveryTime, Local(11, 10));
        EXPECT_EQ(left->Notification().DeliveryTime.Kind(), DateTimeKind::Local);
        EXPECT_EQ(left->Notification().SmallIcon, "icon_0");
        EXPECT_EQ(left->Notification().LargeIcon, "icon_1");
        // The reminder does not ask the device to reschedule it. Its return after expiry comes
        // from the game, as the expiry test shows.
        EXPECT_FALSE(left->Reschedule());
        // Delivery turns the pending notice into a displayed one, which gives the focus gain below
        // something to clear.
        ASSERT_TRUE(NotificationsStandIn::Deliver(left->Serial()));
        EXPECT_EQ(NotificationsStandIn::Displayed().size(), 1u);

        // Back at 12:00: the shown notices go one fresh frame later, and the reminder moves.
        clock->Advance(TimeSpan::FromSeconds(2 * 3600));
        // Two gains in a row check that the delayed clearing works more than once. The clock
        // stands still between them, so both rounds expect 12:00 on the 11th: 10:00 plus two hours
        // plus 24 hours.
        for (int time = 0; time < 2; ++time) {
            Engine::Application::RaiseFocusChanged(true);
            EXPECT_EQ(NotificationsStandIn::Displayed().size(), 1u) << "not inside the focus change";
            loop.Step();
            EXPECT_TRUE(NotificationsStandIn::Displayed().empty());
            auto back = Reminder();
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->Notification().DeliveryTime, Local(11, 12));
            EXPECT_EQ(back->Notification().Title, c.title);
            // Another gain later waits its own frame again.
            ASSERT_TRUE(NotificationsStandIn::Deliver(back->Serial()));
        }
        EXPECT_EQ(Reminder(), nullptr) << "the last reminder was delivered";
        EXPECT_EQ(capture.Count(Engine::LogType::Error) + capture.Count(Engine::LogType::Exception), 0);
    }
}

// Two notices expire together, but just the reminder is scheduled anew. The work notice carries
// the reschedule flag and the reminder does not, so the flag is not what decides who comes back
// here.
TEST_F(DeviceNotifications, AnExpiredReminderComesBackAndOtherExpiredNoticesDoNot) {
    Launch();
    Engine::Application::RaiseFocusChanged(false);
    auto first = Reminder();
    ASSERT_NE(first, nullptr);
    // Due at 10:05, well inside the 30 hours skipped below, and without an id, so WorkNotices
    // finds it and Reminder does not.
    Push::ScheduleNotification("work", "done", Local(10, 10, 5));
    ASSERT_EQ(WorkNotices().size(), 1u);
    EXPECT_TRUE(WorkNotices()[0]->Reschedule());
    EXPECT_FALSE(WorkNotices()[0]->Notification().Id.has_value());

    // From 10:00 on the 10th, 30 hours lead to 16:00 on the 11th. The new reminder counts its 24
    // hours from this moment and not from its old due time, hence 16:00 on the 12th.
    clock->Advance(TimeSpan::FromSeconds(30 * 3600));
    ASSERT_TRUE(NotificationsStandIn::Expire(first->Serial()));
    ASSERT_TRUE(NotificationsStandIn::Expire(WorkNotices()[0]->Serial()));
    EXPECT_EQ(Reminder(), nullptr) << "heard at the next tick";
    // The expiry is handled on a frame and not inside Expire, so one step must pass before the new
    // reminder can be seen.
    loop.Step();
    auto again = Reminder();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Notification().DeliveryTime, Local(12, 16));
    EXPECT_TRUE(WorkNotices().empty());
}

// Loading another scene must neither destroy the manager nor create a second one: the pointer
// stays the same, and a focus change after the load still schedules the reminder.
TEST_F(DeviceNotifications, TheManagerOutlivesSceneLoads) {
    Launch();
    auto* manager = Push::Manager();
    ASSERT_NE(manager, nullptr);
    Engine::SceneManager::Register(5, "Other", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene(5);
    loop.Step();
    EXPECT_EQ(Push::Manager(), manager);
    Engine::Application::RaiseFocusChanged(false);
    EXPECT_NE(Reminder(), nullptr);
}

// The menu scene with the local notices' pack, after the app's start.
class WorkDoneNotices : public DeviceNotifications {
protected:
    // The base constructor has already prepared the clock and the strings, so the app can start
    // here. The menu scene is left to each test, because the save record has to be chosen before
    // it loads.
    WorkDoneNotices() {
        Localization::Localizator::SetLanguage(Engine::SystemLanguage::English);
        Launch();
        rook->carName = "car_rook_r6";
        auto brand = std::make_shared<Garage::ScriptableBrand>();
        brand->name = "brand_rook";
        rook->brand = brand;
    }

    // Loads the menu scene with the save record `save` (none: no record); `car` is the chosen
    // car when there is a DataCar.
    void LoadMenu(std::optional<Save::GameData> save, bool withDataCar = true,
                  std::shared_ptr<Garage::ICar> car = nullptr) {
        // The record is put in place before the scene loads because the pack takes its switches
        // from it on waking. It is a fresh copy, so what the pack writes back does not change the
        // caller's value.
        Save::LocalStorage::GameData() = save ? std::make_shared<Save::GameData>(*save) : nullptr;
        FrameworkTesting::StarterScene scene;
        // Captures by value: the function is stored in the scene description and called during the
        // load, and the car may be null, meaning that nothing is chosen.
        scene.Data = [withDataCar, car](Core& core) {
            if (withDataCar) core.Add<Garage::DataCar>()->Car.SetValue(car);
        };
        scene.Systems = [](Core& core) { core.Add<PushNotifications::PushNotificationsLocalPack>(); };
        scene.Register(kMenuScene);
        FrameworkTesting::LoadStarterScene(kMenuScene);
        // The first frame starts the pack's watches on the switches; events are sent after this
        // point.
        loop.Step();
    }

    std::shared_ptr<Garage::ScriptableCar> rook = std::make_shared<Garage::ScriptableCar>();
    std::shared_ptr<Tuning::StatsTuningPart> part = std::make_shared<Tuning::StatsTuningPart>(
        46, "part_body_rust_clean_1", "", Engine::Ref<Engine::Sprite>(), Tuning::TuningType::Body, false, false, false,
        30, 150, 1, false, 0, 0, 0, 1, 5);
    // The two durations are the catalogue's times in seconds for shooting, 240, and editing, 180.
    // The video test derives its due times from them.
    std::shared_ptr<ContentMaking::GameVideo> video = std::make_shared<ContentMaking::GameVideo>(
        4, "game_video_4", 240.0f, 180.0f, 0, 0, 200, 20, "", ContentMaking::IGameVideo::ConditionList{});
};

// Five scenes load in turn under one engine, each with its own save and chosen car. A missing save
// record counts as the switch being off, while a missing car or a missing DataCar means no notice.
TEST_F(WorkDoneNotices, ATuningStartSchedulesItsNoticeOnlyForAChosenCarAndWithTheSwitchOff) {
    Save::GameData disabled;
    disabled.IsTuningPushDisabled = true;
    const struct {
        const char* what;
        std::optional<Save::GameData> save;
        bool withDataCar;
        bool chosen;
        bool scheduled;
    } rows[] = {
        {"a chosen car", Save::GameData{}, true, true, true},
        {"no save record", std::nullopt, true, true, true},
        {"no car chosen", Save::GameData{}, true, false, false},
        {"no DataCar", Save::GameData{}, false, false, false},
        {"the switch set in the save", disabled, true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Pending notices pile up over the rows, since a scene load does not cancel them, so the
        // check compares with the count before. It goes 0 to 1, 1 to 2, then stays at 2 for the
        // last three rows.
        const std::size_t before = WorkNotices().size();
        LoadMenu(row.save, row.withDataCar, row.chosen ? rook : nullptr);
        Send(Tuning::TuningStartedEvent{part, 600});
        const auto notices = WorkNotices();
        ASSERT_EQ(notices.size(), before + (row.scheduled ? 1 : 0));
        if (!row.scheduled) continue;
        const auto& n = notices.back()->Notification();
        EXPECT_EQ(n.Title, "Tuning finished");
        EXPECT_EQ(n.Body, "Rust remover I of the Rook R6 is done.");
        EXPECT_EQ(n.DeliveryTime, Local(10, 10, 10)) << "600 s after the start, local time";
        EXPECT_FALSE(n.Id.has_value());
        EXPECT_TRUE(notices.back()->Reschedule());
    }
}

// Sends both stage events twice, first with the switches off and then with them set in the save.
TEST_F(WorkDoneNotices, AVideoStageIsDueAfterItsCatalogueDurationUnlessItsSwitchIsSet) {
    LoadMenu(Save::GameData{});
    // The events carry shortened durations; the notices use the catalogue's.
    Send(ContentMaking::GameVideoShootingStartEvent{video, 12});
    Send(ContentMaking::GameVideoEditingStartEvent{video, 9});
    auto notices = WorkNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0]->Notification().Title, "Shooting finished");
    EXPECT_EQ(notices[0]->Notification().Body, "\"Painting a car at home\" is ready for editing.");
    // 240 seconds after 10:00 is 10:04, and the editing notice below is due 180 seconds after, at
    // 10:03. Had the events' 12 and 9 seconds been used, both would be due within the first
    // minute.
    EXPECT_EQ(notices[0]->Notification().DeliveryTime, Local(10, 10, 4));
    EXPECT_EQ(notices[1]->Notification().Title, "Editing finished");
    EXPECT_EQ(notices[1]->Notification().Body, "\"Painting a car at home\" is ready to be published.");
    EXPECT_EQ(notices[1]->Notification().DeliveryTime, Local(10, 10, 3));

    Save::GameData off;
    off.IsShootingDonePushDisabled = true;
    off.IsEditingDonePushDisabled = true;
    LoadMenu(off);
    Send(ContentMaking::GameVideoShootingStartEvent{video, 12});
    Send(ContentMaking::GameVideoEditingStartEvent{video, 9});
    // The two notices of the first half are still pending, so an unchanged count of two shows that
    // the set switches held back both new ones.
    EXPECT_EQ(WorkNotices().size(), 2u) << "nothing more";
}

// The switches travel both ways: from the save into the data when the scene wakes, and from the
// data into the save from the first frame on.
TEST_F(WorkDoneNotices, TheSwitchesAreReadFromTheSaveAndWrittenBackOnEveryValue) {
    Save::GameData save;
    save.IsShootingDonePushDisabled = true;
    // The scene is set up by hand and not through LoadMenu, because LoadMenu steps a frame and
    // this test has to look at the moment before that frame.
    Save::LocalStorage::GameData() = std::make_shared<Save::GameData>(save);
    FrameworkTesting::StarterScene scene;
    scene.Systems = [](Core& core) { core.Add<PushNotifications::PushNotificationsLocalPack>(); };
    scene.Register(kMenuScene);
    FrameworkTesting::LoadStarterScene(kMenuScene);
    // The scene adds nothing but the pack, so finding this data shows that the pack brings it
    // along.
    auto* data = Core::Get<DataLocalPushNotifications>();
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->IsTuningReadyDisabled.Value());
    EXPECT_TRUE(data->IsShootingDoneDisabled.Value());
    EXPECT_FALSE(data->IsEditingDoneDisabled.Value());

    // Written between waking and the first frame: the watches put the switches back at start.
    auto& record = *Save::LocalStorage::GameData();
    // The data still says false here. On the first frame the watches report the current values, so
    // this true is overwritten: once the scene runs, the data is what counts and not the record.
    record.IsEditingDonePushDisabled = true;
    loop.Step();
    EXPECT_FALSE(record.IsEditingDonePushDisabled);
    EXPECT_TRUE(record.IsShootingDonePushDisabled);

    // No frame is stepped from here on: a changed switch reaches the record inside SetValue
    // itself.
    data->IsTuningReadyDisabled.SetValue(true);
    EXPECT_TRUE(record.IsTuningPushDisabled);
    data->IsShootingDoneDisabled.SetValue(false);
    EXPECT_FALSE(record.IsShootingDonePushDisabled);
    EXPECT_FALSE(record.IsEditingDonePushDisabled);
}

TEST_F(DeviceNotifications, TheTestComponentSchedulesAfterItsDelay) {
    Launch();
    auto object = Engine::SceneObject::Create("PushDebug");
    auto* debug = object->AddComponent<PushNotifications::Debug>();
    loop.Step();
    EXPECT_EQ(debug->Delay(), PushNotifications::Debug::kDefaultDelay);
    // The rows share one component, so the delay carries over from row to row. "soon" is not a
    // number: it logs a warning and leaves the 2.5 seconds set by the row before.
    const struct {
        const char* time;  // nullptr: left as it is
        float delay;
        bool warned;
    } cases[] = {{nullptr, 10, false}, {"2.5", 2.5f, false}, {"soon", 2.5f, true}, {"60", 60, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time ? c.time : "default");
        log.Clear();
        if (c.time) debug->SetTime(c.time);
        EXPECT_EQ(debug->Delay(), c.delay);
        EXPECT_EQ(log.Count(Engine::LogType::Warning), c.warned ? 1 : 0);
        debug->SendNotification("Test");
        const auto& n = WorkNotices().back()->Notification();
        EXPECT_EQ(n.Title, "Test");
        // The body is the local time of sending. The clock never moves in this test, so it is
        // 10:00 in all rows, and just the due time shifts with the delay, for example to 10:01 for
        // "60".
        EXPECT_EQ(n.Body, Local(10, 10).ToString());
        EXPECT_EQ(n.DeliveryTime, Local(10, 10).AddSeconds(c.delay));
    }
    debug->FireEvent();
    EXPECT_EQ(WorkNotices().back()->Notification().Title, "FireEvent");
}

}  // namespace
}  // namespace NotificationsTesting
