// The analytics events of a scene: the launch reports at every scene start and the game events,
// as the analytics stand-in keeps them and the services log shows them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "career/model/ContentMakingEvents.h"
#include "career/model/GameVideo.h"
#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/services/AnalyticsStandIn.h"
#include "engine/services/Services.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "framework/testing/StarterScene.h"
#include "garage/model/Car.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "racing/model/ITrack.h"
#include "racing/model/RaceEvents.h"
#include "shell/AdsEvents.h"
#include "shell/AnalyticSystem.h"
#include "shell/LocalStorage.h"
#include "shell/tests/SaveTestScene.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Mode;
using Boltwick::Analytic::Systems::AnalyticSystem;
using Boltwick::Save::LocalStorage;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::Services::AnalyticsEvent;
using Engine::Services::AnalyticsParameters;
using Engine::Services::AnalyticsStandIn;
using Framework::Data::Storage;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

constexpr int kMenuScene = 2;
// A fixed UTC moment, which the reports print month first: "06/01/2025 12:00:00".
const DateTime kNow(2025, 6, 1, 12, 0, 0, DateTimeKind::Utc);

// The smallest track a test can choose: it holds just the name and the mode that the race reports
// carry.
class Track final : public Boltwick::Game::ITrack {
public:
    Track(std::string name, Mode mode) : _name(std::move(name)), _mode(mode) {}
    const std::string& Name() const override { return _name; }
    Mode RaceMode() const override { return _mode; }

private:
    std::string _name;
    Mode _mode;
};

// Only the name varies, since it is the one property of a car that the expected reports mention;
// the other arguments are filler.
std::shared_ptr<Boltwick::Garage::Car> MakeCar(std::string name) {
    return std::make_shared<Boltwick::Garage::Car>(
        1, std::move(name), true, nullptr, 1000, 10, false, 1200.0f, 150.0f, 7.0f, 200.0f, 1.0f, 5,
        Engine::Color{1, 1, 1, 1}, Halcyra::Enums::ObjectsId{}, Boltwick::Garage::DriveType::RearWheel,
        std::vector<Boltwick::Tuning::TuningStepId>{}, Halcyra::Enums::ObjectsId{});
}

std::shared_ptr<Boltwick::ContentMaking::GameVideo> MakeVideo(std::string name) {
    return std::make_shared<Boltwick::ContentMaking::GameVideo>(
        3, std::move(name), 60.0f, 30.0f, 100, 1, 500, 20, "",
        Boltwick::ContentMaking::IGameVideo::ConditionList{});
}

// The menu's share: the player's cars and the analytics.
FrameworkTesting::StarterScene MenuScene() {
    FrameworkTesting::StarterScene scene;
    scene.Data = [](Core& core) { core.Add<Boltwick::Garage::DataCars>(); };
    scene.Systems = [](Core& core) { core.Add<AnalyticSystem>(); };
    return scene;
}

// Takes the event by value and moves it on, so a row can build it in place; the sender is always
// null.
template <class T>
void Send(T event) {
    EventsExtensions::SendGlobalEvent(nullptr, std::move(event));
}

// Turns an event into one comparable line. Strings are quoted and integers are not, so a value
// that changes type fails the comparison even if its digits stay the same: place="3" against
// mode=3.
std::string Describe(const AnalyticsEvent& e) {
    std::string text = e.Name;
    // An event sent without parameters is told apart from one sent with an empty map, which would
    // give the bare name.
    if (!e.HasParameters) return text + " (no parameters)";
    // Keys come out in the container's own order, so the expected lines must follow it: car_name,
    // mode, name, place.
    for (const auto& [key, value] : e.Parameters) {
        text += " " + key + "=";
        if (const auto* s = std::get_if<std::string>(&value))
            text += "\"" + *s + "\"";
        else if (const auto* i = std::get_if<std::int32_t>(&value))
            text += std::to_string(*i);
        else
            text += "?";
    }
    return text;
}

// Skipping the first events lets a test look at just what its last step added. If from equals the
// size, the result is empty, which is how "nothing was reported" is checked.
std::vector<std::string> Describe(const std::vector<AnalyticsEvent>& events, size_t from = 0) {
    std::vector<std::string> lines;
    for (size_t i = from; i < events.size(); ++i) lines.push_back(Describe(events[i]));
    return lines;
}

using Lines = std::vector<std::string>;

class AnalyticSystemTest : public ::testing::Test {
protected:
    // The clock is set before a test loads its first scene, because the launch reports carry the
    // time of the start.
    void SetUp() override { Engine::Clock::SetUtcNow(kNow); }
    void TearDown() override {
        // Scenes end while the clock is still the test's own; Reset comes after them.
        SaveTesting::EndScenes();
        Engine::Clock::Reset();
    }

    // Declared before the loop, so the folder is destroyed after it.
    Engine::Testing::TempDataFolder data;
    Engine::Testing::SteppedLoop loop;
};

// Three starts leave five events: two from the first, one from the second and two from the third.
// The offsets 2 and 3 below skip what earlier starts reported.
TEST_F(AnalyticSystemTest, EveryStartReportsTheLaunchAndOnlyTheFirstOnThisDeviceReportsTheFirstLaunch) {
    SaveTesting::Load(kMenuScene, MenuScene());
    EXPECT_EQ(Describe(AnalyticsStandIn::Events()), (Lines{"last_launch date=\"06/01/2025 12:00:00\"",
                                                           "first_launch date=\"06/01/2025 12:00:00\""}));
    // This stored flag is what keeps the second start from reporting a first launch.
    EXPECT_TRUE(Storage::LoadBool("first_launch", false));

    // Moves 12:00 on by an hour and a half, so the second start must report 13:30 and not a time
    // kept from the first.
    Engine::Clock::Advance(Engine::TimeSpan(1, 30, 0));
    SaveTesting::Load(kMenuScene, MenuScene());
    EXPECT_EQ(Describe(AnalyticsStandIn::Events(), 2), (Lines{"last_launch date=\"06/01/2025 13:30:00\""}));

    // Logging out wipes the key-value store: the next start counts as a first launch again.
    Storage::DeleteKey("first_launch");
    // The clock has not moved since the second start, hence the same 13:30 in both lines.
    SaveTesting::Load(kMenuScene, MenuScene());
    EXPECT_EQ(Describe(AnalyticsStandIn::Events(), 3), (Lines{"last_launch date=\"06/01/2025 13:30:00\"",
                                                              "first_launch date=\"06/01/2025 13:30:00\""}));

    // A user reads the same events in the services log, one line each, in an owner-only file.
    std::ifstream log(data.File(Engine::Services::ServiceLog::kFileName));
    int lines = 0;
    // Calling rfind with position 0 matches only at the start of the line, so other log lines, or
    // ones with this text further in, are not counted.
    for (std::string line; std::getline(log, line);)
        if (line.rfind("analytics custom_event", 0) == 0) ++lines;
    // 2 + 1 + 2 from the three starts.
    EXPECT_EQ(lines, 5);
    struct stat st {};
    ASSERT_EQ(::stat(data.File(Engine::Services::ServiceLog::kFileName).c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for anyone else.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Runs a table in one scene: each row sets the chosen track and car, sends its events and names
// the exact lines that must be added. An empty list means that nothing may be added.
TEST_F(AnalyticSystemTest, EachGameEventIsReportedWithItsParameters) {
    using Boltwick::ContentMaking::GameVideoShootingDoneEvent;
    using Boltwick::Game::GameOverEvent;
    using Boltwick::Game::StartGameEvent;
    using Boltwick::Garage::AddCarEvent;
    using Boltwick::Garage::RemoveCarEvent;
    // One car serves as the bought, the owned and the chosen one, so the same name is expected
    // from all three paths.
    const auto rook = MakeCar("car_rook_r6");
    const struct Row {
        const char* what;
        std::optional<Track> track;
        std::shared_ptr<Boltwick::Garage::Car> chosenCar;
        std::function<void()> send;
        Lines reported;
    } rows[] = {
        {"a bought car, by name",
         std::nullopt,
         nullptr,
         [&] {
             // This event brings the car itself, while RemoveCarEvent brings only a number. A sale
             // therefore has to find its name among the owned cars: 7 gives "car_rook_r6", 99
             // gives "unknown".
             Send(AddCarEvent{7, rook});
         },
         {"car_buy name=\"car_rook_r6\""}},
        {"a sold car, named while still owned",
         std::nullopt,
         nullptr,
         [] { Send(RemoveCarEvent{7}); },
         {"car_sell name=\"car_rook_r6\""}},
        {"a sold car no longer among the owned cars",
         std::nullopt,
         nullptr,
         [] { Send(RemoveCarEvent{99}); },
         {"car_sell name=\"unknown\""}},
        {"a finished shoot, by the video's name",
         std::nullopt,
         nullptr,
         [] { Send(GameVideoShootingDoneEvent{MakeVideo("video_first_drift")}); },
         {"video_shooting_done name=\"video_first_drift\""}},
        {"a watched rewarded video, without parameters",
         std::nullopt,
         nullptr,
         [] { Send(Boltwick::Ads::RewardedVideoShowedEvent{}); },
         {"reward_video_watched (no parameters)"}},
        {"a race start: the mode goes as its integer",
         Track("track_city", Mode::Sprint),
         rook,
         [] { Send(StartGameEvent{}); },
         {"start_race car_name=\"car_rook_r6\" mode=2 name=\"track_city\""}},
        {"a race start without a chosen car",
         Track("track_city", Mode::Sprint),
         nullptr,
         [] { Send(StartGameEvent{}); },
         {"start_race car_name=\"NONE\" mode=2 name=\"track_city\""}},
        {"a race start on a track without a name",
         Track("", Mode::Ring),
         MakeCar(""),
         [] { Send(StartGameEvent{}); },
         {"start_race car_name=\"NONE\" mode=1 name=\"NONE\""}},
        {"a race end: the place goes as text",
         Track("track_port", Mode::Drift),
         rook,
         [] {
             // Mode and place are both 3 here, yet one is expected bare and the other quoted. The
             // bool is true in this row and false in the next, and neither report shows it.
             Send(GameOverEvent{3, true});
         },
         {"finish_race car_name=\"car_rook_r6\" mode=3 name=\"track_port\" place=\"3\""}},
        {"a race end without a chosen car",
         Track("track_port", Mode::Drift),
         nullptr,
         [] {
             Send(GameOverEvent{1, false});
         },
         {"finish_race car_name=\"NONE\" mode=3 name=\"track_port\" place=\"1\""}},
        {"no chosen track: neither race event goes",
         std::nullopt,
         rook,
         [] {
             // A car is chosen in this row, so the absent track alone must hold back both events.
             Send(StartGameEvent{});
             Send(GameOverEvent{2, true});
         },
         {}},
    };
    // Loaded once for all rows; the start's own launch reports are already in the list before the
    // first row is measured.
    SaveTesting::Load(kMenuScene, MenuScene());
    // Must follow the load, since DataCars is taken from the running scene. The key 7 is the one
    // the sale row sends.
    Core::Get<Boltwick::Garage::DataCars>()->Owned.Add(7, rook);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The choices are static and outlive a row, so both are set afresh each time, to null
        // where the row has none. Otherwise the last row would still see the track of the row
        // before it.
        LocalStorage::ChoosedTrack() = row.track ? std::make_shared<Track>(*row.track) : nullptr;
        LocalStorage::ChoosedCarInfo().Car = row.chosenCar;
        // Only events past this size belong to the row, so one row's reports can't be taken for
        // another's.
        const size_t before = AnalyticsStandIn::Events().size();
        row.send();
        EXPECT_EQ(Describe(AnalyticsStandIn::Events(), before), row.reported);
    }
}

// Sends a report with one parameter and then one with four. If the stored events shared the
// system's map, the car event would end up holding the race's keys as well.
TEST_F(AnalyticSystemTest, TheSystemsReusedMapLeavesAReportedEventAsItWas) {
    SaveTesting::Load(kMenuScene, MenuScene());
    // Without a chosen track the race end would report nothing and the second fill of the map
    // would never happen.
    LocalStorage::ChoosedTrack() = std::make_shared<Track>("track_city", Mode::Sprint);
    Send(Boltwick::Garage::AddCarEvent{4, MakeCar("car_rook_r6")});
    Send(Boltwick::Game::GameOverEvent{2, true});

    const auto events = AnalyticsStandIn::Events();
    // Two launch reports, the bought car and the race end. An ASSERT, because the indexes 2 and 3
    // below are valid only with four events.
    ASSERT_EQ(events.size(), 4u);
    // Compares the whole map, so a leftover or added key fails as surely as a wrong name.
    EXPECT_EQ(events[2].Parameters, (AnalyticsParameters{{"name", std::string("car_rook_r6")}}));
    // The four are car_name, mode, name and place. Only their number is checked, so it doesn't
    // matter which car is chosen here.
    EXPECT_EQ(events[3].Parameters.size(), 4u);
}

}  // namespace
