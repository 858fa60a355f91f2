/*
 * Exercises the life cycle of the engine context: a second one is refused while one is live, a
 * reset drops what a run left behind, services held per context end in reverse order of creation,
 * and broken contracts abort the process. A context must already be live when a test body starts,
 * and Testing::ResetEngine() replaces it with a new one. What happens during teardown is recorded
 * in a global or in static locals, because those callbacks and destructors run while the context
 * itself is going away.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/ContextLocal.h"
#include "engine/base/Log.h"
#include "engine/context/Context.h"
#include "engine/core/Component.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

using namespace Engine;

namespace {

struct Counter {
    int value = 0;
};

// Counts the destroy callbacks of the objects the context ends.
int gDestroyed = 0;
class Mortal : public Component {
    void OnDestroy() override { ++gDestroyed; }
};

// Steps the loop from within its own Update, so a single outer step is enough to reach the nested
// call.
class Stepper : public Component {
    void Update() override { PlayerLoop::Step(0.01f); }
};

}  // namespace

TEST(EngineContext, ASecondLiveContextIsRefused) {
    ASSERT_TRUE(Context::IsLive());
    // The constructor is what throws, so no second object ever exists and no destructor runs for
    // it.
    EXPECT_THROW(Context second, std::logic_error);
    EXPECT_TRUE(Context::IsLive()) << "the refused context leaves the live one alone";
    Testing::SteppedLoop loop;
    loop.Step();
    EXPECT_EQ(Time::FrameCount(), 1);
}

// Everything one run leaves behind, then a reset: the next run sees what a new process sees.
TEST(EngineContext, AResetLeavesNothingBehind) {
    Testing::TempDataFolder folder;
    Testing::SteppedLoop loop;
    // The checks come before the changes and hold only in an unused context, so it is the second
    // call that tests the reset.
    auto runOnce = [&] {
        EXPECT_EQ(Time::FrameCount(), 0);
        EXPECT_EQ(SceneManager::BuildCount(), 0);
        EXPECT_FALSE(Templates::Has("car"));
        EXPECT_FALSE(Application::HasSetting("backend"));
        EXPECT_EQ(ContextLocal<Counter>().value, 0);
        EXPECT_EQ(Find::ByName("driver"), nullptr);
        EXPECT_EQ(Preferences::GetInt("runs", 0), 0);

        SceneManager::Register(0, "Boot", [](Scene&) { SceneObject::Create("driver")->AddComponent<Mortal>(); });
        Templates::Register("car", [](SceneObject&) {});
        Application::SetSetting("backend", "http://127.0.0.1/");
        ContextLocal<Counter>().value = 7;
        Clock::SetUtcNow(DateTime(2001, 1, 2, 3, 4, 5, DateTimeKind::Utc));
        Log::AddSink([](const LogMessage&) {});
        SceneManager::LoadScene(0);
        loop.Frames(3);
        // A fatal failure here returns from the lambda only; the rest of the test still runs.
        ASSERT_NE(Find::ByName("driver"), nullptr);
    };
    runOnce();
    // Cleared after the run, so that the one Mortal ended by the reset gives exactly 1.
    gDestroyed = 0;
    Testing::ResetEngine();
    EXPECT_EQ(gDestroyed, 1) << "the old scene's objects got their destroy callbacks";
    EXPECT_NE(Clock::UtcNow().Year(), 2001) << "the clock is the system's again";
    runOnce();
}

TEST(EngineContext, ServicesAboveTheEngineEndNewestFirstBeforeTheEngine) {
    // Static because a local class may not use the automatic variables of the function around it.
    static std::string order;
    struct First {
        ~First() { order += "first "; }
    };
    struct Second {
        ~Second() {
            // Still usable while the services end.
            order += SceneManager::SceneCount() >= 0 ? "second " : "broken ";
        }
    };
    order.clear();
    // Asking for a service creates it, so these two lines fix the order: First is made first and
    // ends last.
    ContextLocal<First>();
    ContextLocal<Second>();
    Testing::ResetEngine();
    EXPECT_EQ(order, "second first ");
}

// Lookups are cached per context: one that ended during teardown must not be handed out again.
TEST(EngineContext, AServiceReadAfterItEndedIsMadeAfresh) {
    static std::vector<int> seen;
    struct Late {
        int value = 0;
    };
    struct Reader {
        // Runs after Late has ended: the first read makes a new Late with 0, the write goes to
        // that same one, and the second read gives 9.
        ~Reader() {
            seen.push_back(ContextLocal<Late>().value);
            ContextLocal<Late>().value = 9;
            seen.push_back(ContextLocal<Late>().value);
        }
    };
    struct Earliest {
        ~Earliest() { seen.push_back(ContextLocal<Late>().value); }
    };
    seen.clear();
    // The order of these requests matters: services end newest first, so Late goes, then Reader,
    // then Earliest.
    ContextLocal<Earliest>();
    ContextLocal<Reader>();
    ContextLocal<Late>().value = 5;
    ASSERT_EQ(ContextLocal<Late>().value, 5);
    Testing::ResetEngine();
    // Late ends first; Reader gets a fresh one and sets it, which ends before Earliest reads.
    EXPECT_EQ(seen, (std::vector<int>{0, 9, 0}));
    EXPECT_EQ(ContextLocal<Late>().value, 0) << "the next context starts afresh";
}

using EngineContractsDeathTest = ::testing::Test;

// EXPECT_DEATH runs each call in a child process, so a row that ends the engine leaves it whole
// for the next row.
TEST_F(EngineContractsDeathTest, BrokenContractsAbortWithTheirMessage) {
#if !defined(BOLTWICK_CONTRACTS)
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    struct Row {
        const char* proves;
        // A plain function pointer, so the lambdas in the rows can capture nothing.
        void (*call)();
        const char* message;
    };
    const Row rows[] = {
        {"a hierarchy change on a worker",
         [] {
             // Made on the main thread, so that SetActive is the only call made from the worker.
             SceneObject* obj = SceneObject::Create("o").Get();
             std::thread([obj] { obj->SetActive(false); }).join();
         },
         "SceneObject::SetActive must be called on the main thread"},
        {"a frame stepped on a worker", [] { std::thread([] { PlayerLoop::Step(0.01f); }).join(); },
         "PlayerLoop::Step must be called on the main thread"},
        {"a frame stepped from inside a frame",
         [] {
             SceneObject::Create("o")->AddComponent<Stepper>();
             PlayerLoop::Step(0.01f);
         },
         "PlayerLoop::Step called from inside a frame"},
        {"the engine used with no context",
         [] {
             Testing::EndEngine();
             SceneObject::Create("o");
         },
         "no live Engine::Context"},
    };
    for (const auto& row : rows) EXPECT_DEATH(row.call(), row.message) << row.proves;
}
