// The reactions to the connection state, driven by the HTTP client's own state changes (requests
// over the scripted transport): the events a scene gets, the popups on screen, the race pause,
// the freeze on another session and the overlay canvases the watchdog switches.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITextView.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/testing/StarterScene.h"
#include "game/scenes/AccountScreens.h"
#include "game/scenes/LocResource.h"
#include "game/scenes/LoginScene.h"
#include "http_client/HTTPv2.h"
#include "racing/model/RaceUI.h"
#include "shell/AccountEvents.h"
#include "shell/BackendEventsPauseSystem.h"
#include "shell/KeepAliveAcrossScenes.h"
#include "shell/PopupVisiableWatchDog.h"
#include "shell/State2EventSystem.h"
#include "shell/SuspendSystem.h"
#include "shell/UIPopupController.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UISetup.h"

namespace {

using Boltwick::Backend::HTTP::HTTPv2;
using S = HTTPv2::State;
using Reply = Engine::ScriptedWebTransport::Reply;
namespace Events = Boltwick::Backend;

constexpr int kScene = 11;

// What reached the scene's bus, in order, for every test scene.
struct Heard {
    // Static, so the record does not depend on the recorder of any one scene. Expect empties it
    // after each step, so every step lists just its own events.
    inline static std::vector<std::string> events;
    // Kept apart from events and not emptied by Expect, so it gathers the pauses of a whole row
    // until Start or a test clears it.
    inline static std::vector<bool> pauses;
};

class EventRecorder : public Halcyra::Managers::SystemBase,
                      public Halcyra::IListen<Events::OnlineEvent>,
                      public Halcyra::IListen<Events::OfflineEvent>,
                      public Halcyra::IListen<Events::DownEvent>,
                      public Halcyra::IListen<Events::AnotherSessionStartedEvent>,
                      public Halcyra::IListen<GamePauseEvent> {
public:
    void Activate() override {
        using Halcyra::Extensions::EventsExtensions;
        EventsExtensions::ListenGlobalEvent<Events::OnlineEvent>(this);
        EventsExtensions::ListenGlobalEvent<Events::OfflineEvent>(this);
        EventsExtensions::ListenGlobalEvent<Events::DownEvent>(this);
        EventsExtensions::ListenGlobalEvent<Events::AnotherSessionStartedEvent>(this);
        EventsExtensions::ListenGlobalEvent<GamePauseEvent>(this);
    }
    void handleCallback(Events::OnlineEvent) override { Heard::events.push_back("online"); }
    void handleCallback(Events::OfflineEvent) override { Heard::events.push_back("offline"); }
    void handleCallback(Events::DownEvent) override { Heard::events.push_back("down"); }
    void handleCallback(Events::AnotherSessionStartedEvent) override { Heard::events.push_back("another"); }
    void handleCallback(GamePauseEvent e) override { Heard::pauses.push_back(e.isPaused); }
};

struct Step {
    S state;
    // The events this change sent, the popups' titles on screen afterwards.
    std::vector<std::string> events;
    // Titles joined with " | " as Popups() builds them; empty when no popup is up.
    std::string popups;
    // Stands for two things that must agree: the time scale is 0 and pointer events are refused.
    bool frozen = false;
    // The overlay canvases are on.
    bool canvases = true;
};

struct Row {
    const char* what;
    // The state the app is in when the scene starts.
    S atStart;
    // Passed to LoadScene, which adds the pause system and a RaceUI when it is true.
    bool race;
    // What must hold right after the scene's first frame, before any further state change.
    Step start;
    std::vector<Step> steps;
};

class ConnectionReactions : public ::testing::Test {
protected:
    // Start makes the scripted transport the engine's default; this takes it back so that a later
    // test does not send through it.
    ~ConnectionReactions() override { Engine::SetDefaultWebTransport(nullptr); }

    // A fresh engine as the app starts it: the string table, the templates, the two overlay
    // canvases that scene 0 and a race keep, the watchdog subscribed first.
    void Start() {
        // Tests call this once per row, so whatever the previous row left goes first: the tasks,
        // the references to its objects and the log capture are dropped before the engine they
        // belong to is reset. The capture is made again only after the reset.
        requests.clear();
        canvases.clear();
        raceUI = {};
        log.reset();
        Engine::Testing::ResetEngine();
        log.emplace();
        Engine::Application::SetSetting(HTTPv2::UrlSetting, "https://backend.test/");
        // A new transport per row, so no reply queued by an earlier row can answer a request of
        // this one.
        transport = std::make_shared<Engine::ScriptedWebTransport>();
        Engine::SetDefaultWebTransport(transport);
        HTTPv2::SetToken("Token abc");
        // A failed request does not come back within the test: the state stays what it made.
        HTTPv2::SetRetryDelay(1000);
        Engine::Assets::AddText("loc", std::string(Boltwick::Game::LocResourceText()));
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        Boltwick::Game::AccountScreens::RegisterTemplates();
        for (const char* name : {Events::PopupVisiableWatchDog::LoadingUIName,
                                 Events::PopupVisiableWatchDog::DefaultVehicleCanvasName}) {
            // The names come from the watchdog's own constants. The objects must survive
            // LoadScene, because Expect reads these same canvases after the scene has changed.
            auto object = Engine::SceneObject::Create(name);
            object->AddComponent<Boltwick::Game::KeepAliveAcrossScenes>();
            canvases.push_back(object->AddComponent<Engine::Canvas>());
        }
        Events::PopupVisiableWatchDog::Initilize();
        // Emptied last, so that nothing from the set-up counts towards a row.
        Heard::events.clear();
        Heard::pauses.clear();
    }

    // A request whose outcome puts the client into the state.
    void Drive(S state) {
        // Each case queues the reply that leads to the state, and the shared request below
        // consumes it. Offline and Retry queue the same missing answer and differ only in the
        // attempts allowed.
        switch (state) {
            case S::Online:
                transport->Enqueue(Reply::Answer(200));
                break;
            case S::Offline:
                // With no attempts left to spend, one unanswered request ends in Offline.
                HTTPv2::SetAttempts(0);
                transport->Enqueue(Reply::NoAnswer());
                break;
            case S::Retry:
                // With attempts left, the same failure leaves the client in Retry, and the long
                // delay set in Start holds it there.
                HTTPv2::SetAttempts(5);
                transport->Enqueue(Reply::NoAnswer());
                break;
            case S::Down:
                transport->Enqueue(Reply::Answer(502));
                break;
            case S::AnotherSession:
                transport->Enqueue(Reply::Answer(401));
                break;
            case S::None:
                // The state of a client that has sent nothing, so there is no request to make and
                // no frame to run.
                return;
        }
        // The task is kept, since in Retry the request is still unfinished when this method
        // returns.
        requests.push_back(HTTPv2::GET<Boltwick::Backend::HTTP::Void>("api/profile/"));
        // The wait ends once the state matches, so driving the state the client is already in
        // could return before the reply arrives. A failed assert leaves only this method; the
        // calling test goes on.
        ASSERT_TRUE(loop.RunUntil([&] { return HTTPv2::state() == state; }, 120)) << static_cast<int>(state);
        // One more frame lets the scene react to the change before Expect looks at it.
        loop.Step();
    }

    // A scene with the connection systems (and, for a race, the pause and a race interface), as
    // the starters register them.
    void LoadScene(bool race) {
        FrameworkTesting::StarterScene scene;
        scene.Name = "Track1";
        scene.Data = [](Halcyra::Core& core) { core.Add<Boltwick::UI::DataUIManager>(); };
        // Without a race the pause system is left out, so a lost connection must send no
        // GamePauseEvent there; the first test checks this at the end of each row.
        scene.Systems = [race](Halcyra::Core& core) {
            core.Add<Events::State2EventSystem>();
            core.Add<Boltwick::UI::UIControllerSystem>();
            core.Add<Events::Systems::UIPopupController>();
            if (race) core.Add<Events::Systems::BackendEventsPauseSystem>();
            core.Add<Events::Systems::SuspendSystem>();
            core.Add<EventRecorder>();
        };
        scene.Build = [this, race](Engine::SceneObject& starter) {
            Boltwick::Game::AddUISetup(starter, Boltwick::Game::AccountUISetup());
            Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
            // Without a race raceUI stays empty, as Start left it.
            if (!race) return;
            auto root = Engine::SceneObject::Create("RaceUI");
            raceUI = root->AddComponent<RaceUI>();
            // The mode decides which panel a pause hides: with Sprint it is SprintRacePanel, with
            // None that panel stays.
            raceUI->mode = Boltwick::Mode::Sprint;
            raceUI->SprintRacePanel = Engine::SceneObject::Create("SprintRacePanel", root->transform());
            raceUI->PausePanel = Engine::SceneObject::Create("PausePanel", root->transform());
            // Starts hidden, so finding it active later shows that a pause really happened.
            raceUI->PausePanel->SetActive(false);
        };
        scene.Register(kScene);
        ASSERT_NE(FrameworkTesting::LoadStarterScene(kScene), nullptr);
        // The first frame: the scene's start.
        loop.Step();
    }

    // The titles of the connection popups on screen, in draw order.
    static std::string Popups() {
        // Picks the titles out of all the text on screen by path: it must begin with "UICanvas/"
        // and end with "/Title". Other text, such as a popup's message or button, is skipped.
        std::string out;
        for (const auto& e : Engine::UITextView::Entries()) {
            const std::string& path = e.Path;
            const std::string title = "/Title";
            if (path.rfind("UICanvas/", 0) != 0 || path.size() < title.size() ||
                path.compare(path.size() - title.size(), title.size(), title) != 0)
                continue;
            // The separator goes before every title but the first, so two popups read "No
            // connection | Server unavailable" and one has no separator.
            if (!out.empty()) out += " | ";
            out += e.Text;
        }
        return out;
    }

    // Compares everything a step describes, going on after a mismatch so that one run reports all
    // of them. It must be called once per step, as it also empties the event list for the next
    // one.
    void Expect(const Step& step) {
        EXPECT_EQ(Heard::events, step.events);
        EXPECT_EQ(Popups(), step.popups) << Engine::UITextView::Describe();
        EXPECT_EQ(Engine::Time::TimeScale() == 0, step.frozen) << "time scale " << Engine::Time::TimeScale();
        EXPECT_EQ(!Engine::EventSystem::PointerEventsAllowed(), step.frozen) << "UI input";
        for (auto& canvas : canvases)
            EXPECT_EQ(canvas->Enabled(), step.canvases) << canvas->gameObject()->Name();
        Heard::events.clear();
    }

    // Optional, so that Start can end the old capture before the engine reset and begin a new one
    // after it.
    std::optional<Engine::Testing::LogCapture> log;
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Engine::ScriptedWebTransport> transport;
    std::vector<Engine::Ref<Engine::Canvas>> canvases;
    std::vector<Engine::Task<Boltwick::Backend::HTTP::Void>> requests;
    // Filled while a race scene is built; empty in the other scenes.
    Engine::Ref<RaceUI> raceUI;
};

// Compared literally with the text on screen, so rewording a popup's title means changing these
// too.
const char* const kOffline = "No connection";
const char* const kDown = "Server unavailable";
const char* const kAnother = "Signed in elsewhere";

TEST_F(ConnectionReactions, EachStateShowsAndHidesItsPopupsAndTheCanvasesFollowIt) {
    // Each step builds on the one before. In the second row the offline popup and the switched-off
    // canvases stay through Retry, which sends no event, and only Online clears them. In the last
    // row Online brings the canvases back while the popup and the freeze remain.
    const Row rows[] = {
        {"no answer yet at the start: no event, no popup", S::None, false, {S::None, {}, ""}, {}},
        {"retrying at the start: no event; the watchdog leaves the canvases while retrying",
         S::Retry,
         false,
         {S::Retry, {}, ""},
         {{S::Offline, {"offline"}, kOffline, false, false},
          {S::Retry, {}, kOffline, false, false},
          {S::Online, {"online"}, "", false, true}}},
        {"offline at the start shows its popup at once",
         S::Offline,
         false,
         {S::Offline, {"offline"}, kOffline, false, false},
         {{S::Online, {"online"}, "", false, true}}},
        {"offline, down, online: 41, then 42 in its place, then neither",
         S::None,
         false,
         {S::None, {}, ""},
         {{S::Offline, {"offline"}, kOffline, false, false},
          {S::Down, {"down"}, kDown, false, false},
          {S::Online, {"online"}, "", false, true}}},
        {"another session freezes the game; coming back online hides nothing of it and thaws nothing",
         S::Online,
         false,
         {S::Online, {"online"}, ""},
         {{S::AnotherSession, {"another"}, kAnother, true, false},
          {S::Online, {"online"}, kAnother, true, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        // The state is reached before the scene exists, so the scene has to pick it up on its own
        // at the start. Clearing the events afterwards leaves only what loading the scene sends.
        Drive(row.atStart);
        Heard::events.clear();
        LoadScene(row.race);
        Expect(row.start);
        for (const Step& step : row.steps) {
            SCOPED_TRACE(static_cast<int>(step.state));
            Drive(step.state);
            Expect(step);
        }
        // Expect never empties the pauses, so this covers every step of the row.
        EXPECT_TRUE(Heard::pauses.empty()) << "no race to pause";
    }
}

TEST_F(ConnectionReactions, ALostConnectionPausesTheRaceOnceAndNothingResumesIt) {
    struct RaceRow {
        const char* what;
        S lost;
    } rows[] = {{"offline", S::Offline}, {"server down", S::Down}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Drive(S::Online);
        LoadScene(true);
        // Guards the uses of raceUI below, also when LoadScene gave up early on a failed assert.
        ASSERT_TRUE(raceUI);
        EXPECT_TRUE(Heard::pauses.empty()) << "online at the start pauses nothing";

        Drive(row.lost);
        // Exactly one entry: a second pause or an early resume would make the list longer.
        EXPECT_EQ(Heard::pauses, std::vector<bool>{true});
        EXPECT_FALSE(raceUI->SprintRacePanel->ActiveSelf()) << "the race panel makes way";
        EXPECT_TRUE(raceUI->PausePanel->ActiveSelf());

        Drive(S::Online);
        // Leaves time for a late resume to show itself; the list must still hold the single pause.
        loop.Frames(60);
        EXPECT_EQ(Heard::pauses, std::vector<bool>{true}) << "not resumed";
        EXPECT_TRUE(raceUI->PausePanel->ActiveSelf());
        EXPECT_EQ(Popups(), "");
    }
}

TEST_F(ConnectionReactions, ThePauseOfTheRaceInterfaceSwapsThePanelOfItsModeForThePausePanel) {
    Start();
    // Loaded once for both modes, with no connection state driven: Pause is called directly on the
    // interface. Each pass must therefore end with the panels as it found them.
    LoadScene(true);
    struct ModeRow {
        Boltwick::Mode mode;
        bool sprintHidden;
    } rows[] = {{Boltwick::Mode::Sprint, true}, {Boltwick::Mode::None, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.mode));
        Heard::pauses.clear();
        // Set before Pause, which goes by the mode in force to choose the panel to hide.
        raceUI->mode = row.mode;
        raceUI->Pause(true);
        EXPECT_EQ(raceUI->SprintRacePanel->ActiveSelf(), !row.sprintHidden);
        EXPECT_TRUE(raceUI->PausePanel->ActiveSelf());
        raceUI->Pause(false);
        // Holds for both modes: with Sprint the panel has come back, with None it was never
        // hidden.
        EXPECT_TRUE(raceUI->SprintRacePanel->ActiveSelf());
        EXPECT_FALSE(raceUI->PausePanel->ActiveSelf());
        EXPECT_EQ(Heard::pauses, (std::vector<bool>{true, false}));
    }
}

}  // namespace
