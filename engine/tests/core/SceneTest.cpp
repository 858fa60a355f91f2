/*
 * Checks what loading and unloading scenes does to their objects, to the active scene and to
 * searches. The fixture registers three small scenes with one probe object each and listens to the
 * loaded and unloaded events, so component callbacks and scene events land in one vector and their
 * relative order can be compared. Tests bring the scenes into place, clear the vector and then
 * make the call they are about. Teardown stops the recording before it resets the engine.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// Set for the length of one test; with null, a Probe drops its notes.
std::vector<std::string>* gEvents = nullptr;

// Has no OnEnable, so a waking scene adds a single entry to the expected lists.
class Probe : public Component {
public:
    explicit Probe(std::string tag = "") : tag_(std::move(tag)) {}
    void Awake() override { Note(".Awake"); }
    void OnDisable() override { Note(".OnDisable"); }
    void OnDestroy() override { Note(".OnDestroy"); }

private:
    void Note(const char* what) {
        if (gEvents) gEvents->push_back(tag_ + what);
    }
    std::string tag_;
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        gEvents = &events;
        // Index 1 gives scene "S1" with object "obj1", whose probe notes "s1.Awake" and so on.
        for (int i = 0; i < 3; ++i)
            SceneManager::Register(i, "S" + std::to_string(i), [i](Scene&) {
                // The index is captured by value, because the builder runs at load time, long
                // after the loop variable is gone.
                SceneObject::Create("obj" + std::to_string(i))->AddComponent<Probe>("s" + std::to_string(i));
            });
        // Both handlers write to the fixture through this, so they must not be called once it is
        // destroyed.
        SceneManager::SceneLoaded().Add([this](Scene& s, LoadSceneMode m) {
            events.push_back("loaded " + s.Name() + (m == LoadSceneMode::Single ? " single" : " additive"));
        });
        SceneManager::SceneUnloaded().Add([this](Scene& s) { events.push_back("unloaded " + s.Name()); });
    }
    void TearDown() override {
        // Cleared first, so callbacks caused by the reset go unrecorded. The vector itself still
        // exists here, as members die after TearDown.
        gEvents = nullptr;
        Engine::Testing::ResetEngine();
    }
    Testing::SteppedLoop loop;
    std::vector<std::string> events;
};

}  // namespace

TEST_F(SceneTest, SingleLoadEndsOldScenesBeforeTheNewOneWakes) {
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    events.clear();
    SceneManager::LoadScene(2, LoadSceneMode::Single);
    // The old scenes end one by one in load order, each with its objects before its unloaded
    // event, and the new scene wakes after both.
    EXPECT_EQ(events, (std::vector<std::string>{"s0.OnDisable", "s0.OnDestroy", "unloaded S0", "s1.OnDisable",
                                                "s1.OnDestroy", "unloaded S1", "s2.Awake", "loaded S2 single"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "S2");
    EXPECT_EQ(SceneManager::SceneCount(), 1);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheActiveScene) {
    SceneManager::LoadScene(0);
    events.clear();
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    EXPECT_EQ(events, (std::vector<std::string>{"s1.Awake", "loaded S1 additive"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "S0");
    EXPECT_TRUE(SceneManager::IsLoaded(0));
    EXPECT_TRUE(SceneManager::IsLoaded(1));
    // New objects go to the active scene.
    auto o = SceneObject::Create("new");
    EXPECT_EQ(o->GetScene()->Name(), "S0");
}

TEST_F(SceneTest, AsyncLoadCompletesOnALaterFrameWithProgress) {
    SceneManager::LoadScene(0);
    // With 0.1 s to load, the 0.05 s step leaves the operation about halfway, and the 0.06 s step
    // brings it to 0.11 s, past the end.
    SceneManager::SetLoadTime(1, 0.1f);
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Single);
    ASSERT_TRUE(op);
    bool completed = false;
    op->Completed().Add([&](AsyncOperation&) {
        completed = true;
        // Completion comes after the scene woke and scene-loaded was raised.
        EXPECT_EQ(events.back(), "loaded S1 single");
    });
    EXPECT_FALSE(op->IsDone());
    loop.Step(0.05f);
    EXPECT_FALSE(completed);
    EXPECT_GT(op->Progress(), 0.0f);
    EXPECT_LT(op->Progress(), 1.0f);
    loop.Step(0.06f);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(SceneManager::GetActiveScene()->Name(), "S1");
}

TEST_F(SceneTest, UnknownIndexAndLastSceneUnloadAreRefused) {
    Testing::LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync(77), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "77"), 1);
    SceneManager::LoadScene(0);
    EXPECT_EQ(SceneManager::UnloadSceneAsync(0), nullptr);  // the only loaded scene
    EXPECT_EQ(SceneManager::UnloadSceneAsync(5), nullptr);  // not loaded
    // With a second scene loaded, unloading one of them is allowed.
    SceneManager::LoadScene(1, LoadSceneMode::Additive);
    events.clear();
    auto op = SceneManager::UnloadSceneAsync(1);
    ASSERT_TRUE(op);
    // The objects end inside the call; just the operation's done state waits for the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"s1.OnDisable", "s1.OnDestroy", "unloaded S1"}));
    EXPECT_FALSE(op->IsDone());
    loop.Step();
    EXPECT_TRUE(op->IsDone());
}

TEST_F(SceneTest, KeepAliveObjectsSurviveSingleLoadsAndAreSearched) {
    SceneManager::LoadScene(0);
    auto keeper = SceneObject::Create("keeper");
    SceneObject::DontDestroyOnLoad(keeper.Get());
    // Without a mode the load is a single one, so scene 0 goes and takes along whatever was not
    // marked to be kept.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(keeper);
    EXPECT_EQ(Find::ByName("keeper"), keeper.Get());
    // Search order: loaded scenes first, keep-alive last.
    EXPECT_EQ(Find::FirstOfType<Transform>()->gameObject()->Name(), "obj1");
}

TEST_F(SceneTest, SearchesSkipInactiveObjects) {
    SceneManager::LoadScene(0);
    auto hidden = SceneObject::Create("hidden");
    auto* probe = hidden->AddComponent<Probe>("h");
    auto parent = SceneObject::Create("parent");
    auto inner = SceneObject::Create("inner", parent->transform());
    // Deactivated after everything was built, so the probe on "hidden" has already woken and is
    // left out purely for being inactive.
    parent->SetActive(false);
    hidden->SetActive(false);
    struct Row {
        const char* name;
        bool found;
    } rows[] = {
        {"obj0", true},     // active root
        {"hidden", false},  // inactive itself
        {"inner", false},   // active self, inactive parent
        {"missing", false},
    };
    for (auto& r : rows) EXPECT_EQ(Find::ByName(r.name) != nullptr, r.found) << r.name;
    // Just the probe on obj0. Everywhere also counts the one on "hidden", which makes two.
    EXPECT_EQ(Find::AllOfType<Probe>().size(), 1u);
    auto everywhere = Find::Everywhere<Probe>();
    EXPECT_EQ(everywhere.size(), 2u);
    EXPECT_NE(std::find(everywhere.begin(), everywhere.end(), probe), everywhere.end());
}

TEST_F(SceneTest, StartupHooksRunOnceAfterTheFirstSceneWoke) {
    int runs = 0;
    bool sawWoken = false;
    SceneManager::AddStartupHook([&] {
        ++runs;
        // Scene 1 is loaded before scene 0 and notes "s1.Awake", so finding "s0.Awake" means that
        // scene 0 itself has woken.
        sawWoken = std::find(events.begin(), events.end(), "s0.Awake") != events.end();
    });
    SceneManager::LoadScene(1);
    EXPECT_EQ(runs, 0);  // only build index 0 triggers them
    SceneManager::LoadScene(0);
    SceneManager::LoadScene(0);
    // The second load of scene 0 must not run the hook again.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(sawWoken);
}
