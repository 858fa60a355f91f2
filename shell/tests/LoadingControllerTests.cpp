// Scene loading behind the loading screen, frame by frame with a load time per build index: the
// timelines of single and additive loads, the timed cover, the advice, no loader, a loader gone
// in the middle of a load, unloading and overlapping loads. The screen is read through the text
// view of the live UI, as a player sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITextView.h"
#include "shell/KeepAliveAcrossScenes.h"
#include "shell/LoadingAdvices.h"
#include "shell/LoadingController.h"
#include "shell/LoadingScreen.h"
#include "shell/LoadingScreenController.h"
#include "shell/ScenesId.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Loading::LoadingController;
using Boltwick::Loading::LoadingScreen;
using Boltwick::Loading::LoadingScreenController;
using Engine::LoadSceneMode;

constexpr float kFrame = Engine::Testing::SteppedLoop::kFrame;
// Frame-stepped times land within a few frames of the exact ones.
constexpr double kTolerance = 4 * kFrame;
constexpr int kDummy = static_cast<int>(Boltwick::Loading::ScenesId::Dummy);

// The two keys are the ones BuildScreen puts in the advice pack, and the advice test expects these
// English texts, so a change here has to be made there too.
constexpr const char* kTable = R"(<body><Languages><English tag="en"/></Languages><Text>
  <Line text="advice_a"><en>Tune before you race</en></Line>
  <Line text="advice_b"><en>Hire a mechanic</en></Line>
</Text></body>)";

// One start or end event. The time is the engine's unscaled clock, not seconds after t0 as in
// dones and screenShown, so the tests subtract t0 themselves.
struct Heard {
    double at;
    int scene;
    LoadSceneMode mode;
};

// The tests call Start, then LoadingController::Load, then RunUntil, which steps frames and
// samples the screen and the active scene. The event handlers fill their lists meanwhile, and the
// assertions read them afterwards. Table tests call Start again for each row, so nothing recorded
// may survive it.
class LoadingTest : public ::testing::Test {
protected:
    // A fresh engine with: scene 0 holding the kept-alive loader and loading screen (each when
    // asked), plain scenes 1, 2, 6 and 10, the empty scene 39; scene 0 loaded.
    void Start(bool withLoader = true, bool withScreen = true) {
        // Comes first, since the texts, scenes and objects set up below must land in the new
        // engine and not in the one of the previous row.
        Engine::Testing::ResetEngine();
        Engine::Assets::AddText("loc", kTable);
        for (int index : {1, 2, 6, 10, kDummy})
            Engine::SceneManager::Register(index, "Scene" + std::to_string(index), [](Engine::Scene&) {});
        Engine::SceneManager::Register(0, "Loading", [this, withLoader, withScreen](Engine::Scene&) {
            if (withLoader) {
                loader = Engine::SceneObject::Create("[Loader]");
                // Scene 0 goes away at a single load; without this the loader, and the load it is
                // running, would go with it.
                loader->AddComponent<Boltwick::Game::KeepAliveAcrossScenes>();
                loader->AddComponent<LoadingController>();
            }
            if (withScreen) BuildScreen();
        });
        Engine::SceneManager::LoadScene(0);
        connections.clear();
        starts.clear();
        ends.clear();
        dones.clear();
        progressFrames.clear();
        progress.clear();
        connections.push_back(
            LoadingController::OnStartLoadingScene().Connect([this](int scene, LoadSceneMode mode) {
                starts.push_back({Now(), scene, mode});
            }));
        connections.push_back(
            LoadingController::OnEndLoadingScene().Connect([this](int scene, LoadSceneMode mode) {
                ends.push_back({Now(), scene, mode});
            }));
        connections.push_back(LoadingController::OnLoadingProgressChanged().Connect([this](float value) {
            progressFrames.push_back(Engine::Time::FrameCount());
            progress.push_back(value);
        }));
        loop.Step();
        t0 = Now();
        screenShown.clear();
        activeScenes.clear();
    }

    // Two levels: the outer object is kept alive and carries the controller, the inner one carries
    // the screen that is shown and hidden. The object names matter, as ShownAdvice looks the text
    // up by the path they form.
    void BuildScreen() {
        Engine::RectTransform* ui = Engine::CreateUIObject("[LoadingUI]");
        ui->gameObject()->AddComponent<Boltwick::Game::KeepAliveAcrossScenes>();
        ui->gameObject()->AddComponent<Engine::Canvas>()->SetSortingOrder(100);
        Engine::RectTransform* root = Engine::CreateUIObject("LoadingScreen", ui);
        root->SetAnchorMin({0, 0});
        root->SetAnchorMax({1, 1});
        root->SetSizeDelta({0, 0});
        // Canvas off and alpha 0 make the screen start hidden; the additive row relies on that,
        // for it expects the advice not to be seen at all.
        root->gameObject()->AddComponent<Engine::Canvas>()->SetEnabled(false);
        root->gameObject()->AddComponent<Engine::CanvasGroup>()->SetAlpha(0.0f);
        auto* advice = Engine::CreateUIObject("Advice", root)->gameObject()->AddComponent<Engine::Text>();
        auto* slider = Engine::CreateUIObject("Progress", root)->gameObject()->AddComponent<Engine::Slider>();
        auto pack = std::make_shared<Boltwick::Loading::AdvicesScriptablePack>("Advices");
        pack->values = {"advice_a", "advice_b"};
        auto* screen = root->gameObject()->AddComponent<LoadingScreen>();
        screen->advicesLabel = advice;
        screen->loadingSlider = slider;
        screen->advicesPack = Engine::Assets::Add(std::move(pack));
        ui->gameObject()->AddComponent<LoadingScreenController>()->loadingScreen = screen;
        this->screen = screen;
    }

    // Unscaled time keeps running at a time scale of 0 or 0.5, which the paused and half-speed
    // rows need.
    static double Now() { return Engine::Time::UnscaledTimeSinceStart(); }
    double Since() const { return Now() - t0; }

    // What a player sees of the loading screen: its advice, or nothing.
    static std::optional<std::string> ShownAdvice() {
        // Visibility is told by whether the entry is listed, not by its text: an advice with empty
        // text would still count as shown.
        for (const auto& entry : Engine::UITextView::Entries())
            if (entry.Path == "[LoadingUI]/LoadingScreen/Advice") return entry.Text;
        return std::nullopt;
    }

    // Steps until `seconds` after t0, noting when the screen appears and goes and each scene that
    // becomes the active one.
    void RunUntil(double seconds, const std::function<void()>& at = nullptr, double atSeconds = -1) {
        // The small allowance keeps rounding in the summed frame times from adding a frame. A
        // second call goes on from the current time and appends to the same records, as the
        // seconds count from t0.
        while (Since() < seconds - 1e-9) {
            // Runs the action once, between two frames, at the first moment not earlier than
            // atSeconds; setting that to -1 disarms it. A cover row with hideAt -1 thus passes an
            // action that is not called.
            if (at && atSeconds >= 0 && Since() >= atSeconds - 1e-9) {
                at();
                atSeconds = -1;
            }
            loop.Step();
            const bool shown = ShownAdvice().has_value();
            // Records changes but also the first sample, so a load without a screen leaves one
            // entry of false, and a single load leaves two, true and then false.
            if (screenShown.empty() || screenShown.back().second != shown)
                screenShown.push_back({Since(), shown});
            Engine::Scene* active = Engine::SceneManager::GetActiveScene();
            const int index = active ? active->BuildIndex() : -1;
            // Equal neighbours collapse, so a run through the empty scene reads {0, kDummy, 1}
            // however many frames it spent in each.
            if (activeScenes.empty() || activeScenes.back() != index) activeScenes.push_back(index);
        }
    }

    LoadingController::DoneCallback Done() {
        return [this] { dones.push_back(Since()); };
    }

    // Progress came every frame from its first event to its last.
    void ExpectProgressEveryFrame() const {
        // Guards the back() call below; as this is a helper, a failure here ends this method but
        // not the calling test.
        ASSERT_FALSE(progressFrames.empty());
        for (size_t i = 1; i < progressFrames.size(); ++i)
            EXPECT_EQ(progressFrames[i], progressFrames[i - 1] + 1) << i;
        // Sorted allows equal neighbours, so progress may stand still but not fall. That also
        // makes the last value the largest, and one check against 1 covers the rest.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_LE(progress.back(), 1.0f);
    }

    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
    Engine::Ref<Engine::SceneObject> loader;
    Engine::Ref<LoadingScreen> screen;
    std::vector<Engine::Connection> connections;
    std::vector<Heard> starts, ends;
    std::vector<double> dones;
    std::vector<int64_t> progressFrames;
    std::vector<float> progress;
    // (seconds after t0, shown) at each change
    std::vector<std::pair<double, bool>> screenShown;
    std::vector<int> activeScenes;
    double t0 = 0;
};

TEST_F(LoadingTest, LoadsFollowTheTimelineOfTheirModeAndDelaysInRealTime) {
    struct Row {
        const char* what;
        int scene;
        LoadSceneMode mode;
        float startDelay, endDelay, loadTime, timeScale;
    } rows[] = {
        {"a single load", 1, LoadSceneMode::Single, 0.5f, 0, 1.0f, 1},  // the scene is ready long before 5 s
        {"a slow single load", 1, LoadSceneMode::Single, 0.5f, 0, 7.0f, 1},  // the load's own time counts
        {"an end delay", 2, LoadSceneMode::Single, 0.5f, 8.0f, 1.0f,
         1},  // the end event 8 s after the callback
        {"the game paused", 1, LoadSceneMode::Single, 0.5f, 3.0f, 1.0f, 0},  // every wait is in real time
        {"an additive load", 10, LoadSceneMode::Additive, 0, 0, 1.0f, 1},    // no screen, still 5 s
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Engine::SceneManager::SetLoadTime(row.scene, row.loadTime);
        Engine::Time::SetTimeScale(row.timeScale);
        const bool single = row.mode == LoadSceneMode::Single;
        // The target load starts after the start delay and, for a single load, the empty scene's
        // frame and its 2 s pause; it takes at least 5 s.
        const double targetStart =
            row.startDelay + (single ? kFrame + LoadingController::DummyPause : 0) + kFrame;
        // The longer of the two counts, not their sum: a 1 s scene takes 5 s, a 7 s scene takes 7
        // s.
        const double done = targetStart + std::max(LoadingController::MinLoadTime, row.loadTime);
        const double end = done + row.endDelay;

        LoadingController::Load(row.scene, row.mode, row.startDelay, Done(), row.endDelay);
        ASSERT_EQ(starts.size(), 1u) << "the start is announced at once";
        EXPECT_EQ(starts[0].scene, row.scene);
        EXPECT_EQ(LoadingController::CurrentLoadingSceneIndex(), row.scene);
        RunUntil(end + 1.0);

        ExpectProgressEveryFrame();
        // Progress spans the target load alone, without the start delay or the empty scene: about
        // 5 s even for a scene that is ready after 1 s.
        EXPECT_NEAR((progressFrames.back() - progressFrames.front()) * kFrame, done - targetStart,
                    kTolerance);
        ASSERT_EQ(dones.size(), 1u);
        EXPECT_NEAR(dones[0], done, kTolerance);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_NEAR(ends[0].at - t0, end, kTolerance);
        EXPECT_EQ(ends[0].scene, row.scene);
        EXPECT_EQ(ends[0].mode, row.mode);
        EXPECT_TRUE(Engine::SceneManager::IsLoaded(row.scene));
        EXPECT_NE(loader.Get(), nullptr) << "the loader outlives the scenes it ends";
        if (single) {
            EXPECT_EQ(activeScenes, (std::vector<int>{0, kDummy, row.scene})) << "through the empty scene";
            ASSERT_EQ(screenShown.size(), 2u);
            EXPECT_TRUE(screenShown[0].second);
            EXPECT_LT(screenShown[0].first, 2 * kFrame) << "the screen comes up at once";
            EXPECT_FALSE(screenShown[1].second);
            EXPECT_NEAR(screenShown[1].first, end + LoadingScreen::FadeDuration, kTolerance)
                << "and fades after the end";
        } else {
            EXPECT_TRUE(std::none_of(screenShown.begin(), screenShown.end(), [](auto& s) {
                return s.second;
            })) << "additive loads show no screen";
        }
    }
}

// The load ends near 7.53 s in real time while the cover is up, so the screen must stay until the
// cover's own time is over or HideScreen is called. The cover runs on game time: 10 s at half
// speed are 20 s on the real clock, and the fade comes on top.
TEST_F(LoadingTest, TheTimedCoverOutlastsASingleLoadAndCountsGameTime) {
    struct Row {
        const char* what;
        float cover, timeScale;
        double hideAt;  // -1: HideScreen is called at 12 s
        double hiddenAt;
    } rows[] = {
        {"a 30 s cover", 30, 1, -1, 30 + LoadingScreen::FadeDuration},
        {"hidden on request", 30, 1, 12, 12 + LoadingScreen::FadeDuration},
        {"at half speed", 10, 0.5f, -1, 20 + LoadingScreen::FadeDuration},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Engine::SceneManager::SetLoadTime(1, 1.0f);
        Engine::Time::SetTimeScale(row.timeScale);
        LoadingScreenController::ShowScreen(row.cover);
        LoadingController::Load(1, LoadSceneMode::Single, 0.5f, Done(), 0);
        RunUntil(
            row.hiddenAt + 2, [] { LoadingScreenController::HideScreen(); }, row.hideAt);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_LT(ends[0].at - t0, 8.0) << "the load ended under the cover";
        ASSERT_FALSE(screenShown.empty());
        EXPECT_FALSE(screenShown.back().second);
        EXPECT_NEAR(screenShown.back().first, row.hiddenAt, kTolerance + 0.02);
        // A gap would add a false and then a second true, so one shown entry proves that the cover
        // was unbroken.
        EXPECT_EQ(std::count_if(screenShown.begin(), screenShown.end(), [](auto& s) { return s.second; }), 1)
            << "shown once, without a gap at the load's end";
    }
}

TEST_F(LoadingTest, HidingPutsANewAdviceUpWhileTheScreenFades) {
    Start();
    // Show picks the first advice, hide the second.
    std::vector<float> draws{0.0f, 0.99f};
    size_t next = 0;
    Engine::Random::SetScriptedSource([&] { return draws[next++ % draws.size()]; });
    LoadingController::Load(1, LoadSceneMode::Single, 0.5f, Done(), 0);
    RunUntil(1.0);
    EXPECT_EQ(ShownAdvice(), "Tune before you race");
    EXPECT_EQ(screen->loadingSlider->Value(), 0.0f) << "the bar starts empty";
    // 7.0 s lies inside the target load, which runs from about 2.53 s to 7.53 s; the earlier look
    // at 1.0 s fell in the empty scene's pause, before any progress.
    RunUntil(7.0);
    EXPECT_GT(screen->loadingSlider->Value(), 0.0f) << "the bar follows the load";
    while (ends.empty()) loop.Step();
    loop.Step();
    EXPECT_EQ(ShownAdvice(), "Hire a mechanic") << "still fading, already the next advice";
    EXPECT_EQ(screen->loadingSlider->Value(), 0.0f);
    RunUntil(Since() + 1.0);
    EXPECT_EQ(ShownAdvice(), std::nullopt);
    // The source refers to this test's local draws and counter, so it has to be removed before
    // they go.
    Engine::Random::SetScriptedSource(nullptr);
}

TEST_F(LoadingTest, WithoutALoaderTheSceneLoadsAtOnceAndOnlyTheCallbackFollows) {
    Start(false, false);
    Engine::SceneManager::SetLoadTime(2, 1.0f);
    // Both delays are given although neither takes effect without a loader: the callback comes at
    // the bare load time of 1 s. The start is still announced, but progress and the end are not.
    LoadingController::Load(2, LoadSceneMode::Single, 0.5f, Done(), 3.0f);
    RunUntil(8.0);
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(dones.size(), 1u);
    EXPECT_NEAR(dones[0], 1.0, kTolerance) << "no delay, no minimum time";
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(activeScenes, (std::vector<int>{0, 2})) << "no empty scene";
    // Without a controller the timed cover does nothing.
    LoadingScreenController::ShowScreen(5);
    LoadingScreenController::HideScreen();
}

// Whatever stage the load is in, losing the loader cuts the remaining waits short but not the
// scene or its callback. Gone at 1.5 s, the scene starts loading right there and is done at 2.5 s;
// gone at 5.0 s, with the scene loaded since 3.53 s, the callback comes at once. Gone after the
// callback, it must not come a second time.
TEST_F(LoadingTest, ALoaderGoneInTheMiddleOfALoadStillLoadsTheSceneAndCallsBackOnce) {
    // A single load of a 1 s scene: the target load runs from about 2.53 s to 3.53 s, the callback
    // would come at 7.53 s and the end event 8 s later.
    struct Row {
        const char* what;
        double goneAt;
        bool deactivate;
        double callbackAt;
    } rows[] = {
        {"during the start delay", 0.2, false, 0.2 + 1.0},  // the scene is loaded from there
        {"in the empty scene's pause", 1.5, false, 1.5 + 1.0},
        {"deactivated in the pause", 1.5, true, 1.5 + 1.0},
        {"while the scene loads", 3.0, false, 2.53 + 1.0},  // when its load completes
        {"after the scene loaded", 5.0, false, 5.0},        // at once
        {"in the end delay", 10.0, false, 7.53},            // the callback had come
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Start();
        Engine::SceneManager::SetLoadTime(1, 1.0f);
        LoadingController::Load(1, LoadSceneMode::Single, 0.5f, Done(), 8.0f);
        int64_t goneFrame = 0;
        RunUntil(
            20.0,
            [&] {
                goneFrame = Engine::Time::FrameCount();
                if (row.deactivate)
                    loader->SetActive(false);
                else
                    Engine::Object::Destroy(loader.Get());
            },
            row.goneAt);
        ASSERT_EQ(dones.size(), 1u);
        EXPECT_NEAR(dones[0], row.callbackAt, kTolerance);
        EXPECT_TRUE(ends.empty()) << "the end event goes with the loader";
        EXPECT_TRUE(Engine::SceneManager::IsLoaded(1));
        EXPECT_EQ(Engine::SceneManager::GetActiveScene()->BuildIndex(), 1);
        // The action runs between frames, so one more progress event in the following frame is
        // allowed for. The list is empty when the loader goes before the target load has begun.
        EXPECT_TRUE(progressFrames.empty() || progressFrames.back() <= goneFrame + 1)
            << "no progress after the loader went";
    }
}

TEST_F(LoadingTest, AnUnloadCallsBackWhenDoneAndAtOnceWhenItCannotStart) {
    Start();
    LoadingController::Load(10, LoadSceneMode::Additive, 0, Done(), 0);
    RunUntil(6.0);
    ASSERT_TRUE(Engine::SceneManager::IsLoaded(10));
    int unloaded = 0;
    LoadingController::UnloadScene(10, [&] { ++unloaded; });
    EXPECT_EQ(unloaded, 0) << "the unload completes on a later frame";
    // The scene counts as not loaded from the moment the unload is asked for, one frame before the
    // callback.
    EXPECT_FALSE(Engine::SceneManager::IsLoaded(10));
    loop.Step();
    EXPECT_EQ(unloaded, 1);
    LoadingController::UnloadScene(10, [&] { ++unloaded; });
    EXPECT_EQ(unloaded, 2) << "not loaded: at once";
    LoadingController::UnloadScene(10, nullptr);
    EXPECT_TRUE(ends.size() == 1 && starts.size() == 1) << "unloading announces nothing";
}

// Two additive loads run side by side, begun at 0 s and 1 s, and finish a second apart in that
// order. The end event names the scene of the latest load, so the first one to end already reports
// 6; code that must know which load finished has the callback for that.
TEST_F(LoadingTest, OverlappingLoadsEachCallBackAndEveryEndNamesTheLatestLoad) {
    Start();
    std::vector<int> called;
    LoadingController::Load(
        10, LoadSceneMode::Additive, 0, [&] { called.push_back(10); }, 0);
    RunUntil(1.0);
    LoadingController::Load(
        6, LoadSceneMode::Additive, 0, [&] { called.push_back(6); }, 0);
    RunUntil(8.0);
    EXPECT_EQ(called, (std::vector<int>{10, 6}));
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].scene, 6);
    EXPECT_EQ(ends[1].scene, 6);
    EXPECT_NEAR(ends[0].at - t0, 5.0 + kFrame, kTolerance);
    EXPECT_NEAR(ends[1].at - t0, 6.0 + kFrame, kTolerance);
    EXPECT_TRUE(Engine::SceneManager::IsLoaded(10) && Engine::SceneManager::IsLoaded(6));
}

}  // namespace
