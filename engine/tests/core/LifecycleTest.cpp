/*
 * Checks when components get their callbacks, and in which order, by letting a recording component
 * append to a trace while the test steps frames by hand. The fixture points a global at its own
 * vector for the length of a test, and taking the trace empties it, so each comparison covers just
 * what happened since the last take. Calls that act at once are checked before the next step,
 * deferred ones after it. The last test does without the fixture and checks hooks that are added
 * and removed while the loop is running them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// Null outside a fixture test, so a Tracer that outlives the trace records nothing instead of
// writing to a dead vector.
std::vector<std::string>* gTrace = nullptr;

// Records every callback it gets as "<tag>.<callback>".
class Tracer : public Component {
public:
    explicit Tracer(std::string tag = "t", int order = 0) : tag_(std::move(tag)), order_(order) {}
    // Lower values go first: -100 wakes and starts before 0.
    int ExecutionOrder() const override { return order_; }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) {
        if (gTrace) gTrace->push_back(tag_ + "." + what);
    }
    std::string tag_;
    int order_;
};

class Thrower : public Component {
public:
    // The text is what the exception test looks for in the log.
    void Update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { gTrace = &trace; }
    // Runs before the members are destroyed, and trace dies before loop, so late callbacks must
    // already find null here.
    void TearDown() override { gTrace = nullptr; }
    // Empties the vector in place; gTrace still points at it, so recording goes on.
    std::vector<std::string> Take() { return std::exchange(trace, {}); }
    Testing::SteppedLoop loop;
    std::vector<std::string> trace;
};

}  // namespace

TEST_F(LifecycleTest, OrderWithinAnObjectAndAcrossAFrame) {
    auto obj = SceneObject::Create("a");
    obj->AddComponent<Tracer>("a");
    // Wake and enable run inside the call; start waits for the frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // 0.02 s: exactly one fixed step this frame.
    loop.Step(0.02f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    // Disabling acts inside the call, with no frame needed.
    obj->SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable"}));
    loop.Step(0.02f);
    EXPECT_TRUE(Take().empty());
    obj->SetActive(true);
    // Destroy records nothing by itself: the take below holds only the OnEnable from the line
    // above, and the rest comes with the next step.
    Object::Destroy(obj.Get());
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable"}));
    loop.Step(0.02f);
    // Destroyed objects get no more per-frame callbacks; disable then destroy at the end of the frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(obj);
}

TEST_F(LifecycleTest, ExecutionOrderLetsAStarterWakeFirstOnSceneLoad) {
    // The builder adds "late" first, so the expected order can't come from creation order. Waking
    // waits until the builder has made both objects, then goes by execution order.
    SceneManager::Register(3, "Three", [](Scene&) {
        SceneObject::Create("late")->AddComponent<Tracer>("late", 0);
        SceneObject::Create("starter")->AddComponent<Tracer>("starter", -100);
    });
    SceneManager::LoadScene(3);
    auto t = Take();
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], "starter.Awake");
    EXPECT_EQ(t[1], "starter.OnEnable");
    EXPECT_EQ(t[2], "late.Awake");
    // Far less than the 0.02 s fixed step, so no FixedUpdate gets into the trace.
    loop.Step(0.001f);
    t = Take();
    EXPECT_EQ(t[0], "starter.Start");
    EXPECT_EQ(t[1], "late.Start");
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
    auto obj = SceneObject::Create("a");
    auto* tr = obj->AddComponent<Tracer>("a");
    tr->SetEnabled(false);
    // Drops the callbacks of adding and disabling; Start has not run yet, as no frame has passed.
    Take();
    loop.Step(0.001f);
    EXPECT_TRUE(Take().empty());
    tr->SetEnabled(true);
    tr->SetEnabled(true);  // same value: nothing
    loop.Step(0.001f);
    // One OnEnable for two calls, and the Start held back since creation comes in the first frame
    // after enabling. Both steps together owe 0.002 s, too little for a fixed step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveParentKeepsChildAsleepUntilActivated) {
    auto parent = SceneObject::Create("p");
    // Must come before the child gets its component, or Awake would run inside AddComponent.
    parent->SetActive(false);
    auto child = SceneObject::Create("c", parent->transform());
    child->AddComponent<Tracer>("c");
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndTheLoopGoesOn) {
    Testing::LogCapture log;
    auto obj = SceneObject::Create("a");
    obj->AddComponent<Thrower>();
    // Added after the Thrower on the same object, so its Update shows that the exception ended
    // neither the object's turn nor the frame.
    obj->AddComponent<Tracer>("after");
    Take();
    loop.Step(0.001f);
    EXPECT_EQ(log.Count(LogType::Exception, "boom"), 1);
    auto t = Take();
    EXPECT_NE(std::find(t.begin(), t.end(), "after.Update"), t.end());
}

TEST_F(LifecycleTest, DestroyedComponentAloneGoesAtFrameEnd) {
    auto obj = SceneObject::Create("a");
    auto* tr = obj->AddComponent<Tracer>("a");
    // Watches the component's life, which the raw pointer can't: tr keeps its old address after
    // the component is gone.
    Ref<Tracer> ref(tr);
    Take();
    Object::Destroy(tr);
    EXPECT_TRUE(ref);  // still alive until the end of the frame
    loop.Step(0.001f);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ref == nullptr);
    EXPECT_EQ(obj->GetComponent<Tracer>(), nullptr);
    // tr is not null, so the argument is ref.Get(), which gives null by now.
    Object::Destroy(tr == nullptr ? nullptr : ref.Get());  // a second destroy is harmless
}

TEST_F(LifecycleTest, TimeScaleZeroStopsScaledTimeAndFixedSteps) {
    auto obj = SceneObject::Create("a");
    obj->AddComponent<Tracer>("a");
    // Uses up the first frame, so that Start is out of the way before counting.
    loop.Step(0.02f);
    Take();
    Time::SetTimeScale(0);
    double scaledBefore = Time::TimeSinceStart(), unscaledBefore = Time::UnscaledTimeSinceStart();
    loop.Frames(10, 0.02f);
    auto t = Take();
    EXPECT_EQ(std::count(t.begin(), t.end(), "a.FixedUpdate"), 0);
    EXPECT_EQ(std::count(t.begin(), t.end(), "a.Update"), 10);
    EXPECT_DOUBLE_EQ(Time::TimeSinceStart(), scaledBefore);
    // Ten frames of 0.02 s still add 0.2 s of unscaled time.
    EXPECT_NEAR(Time::UnscaledTimeSinceStart() - unscaledBefore, 0.2, 1e-6);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    Time::SetTimeScale(1);
    loop.Frames(5, 0.02f);
    t = Take();
    // One step per frame: the ten frames at scale zero left no backlog to catch up.
    EXPECT_EQ(std::count(t.begin(), t.end(), "a.FixedUpdate"), 5);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeWithACap) {
    auto obj = SceneObject::Create("a");
    obj->AddComponent<Tracer>("a");
    struct Row {
        float dt, scale;
        int fixedSteps;
    } rows[] = {
        {0.01f, 1, 0},   // less than one step owed
        {0.01f, 1, 1},   // the owed halves add up to one step
        {0.1f, 1, 5},    // five steps in a long frame
        {0.1f, 0.5f, 2}, // half speed: 0.05 s owed, two steps, 0.01 carried
        {1.0f, 1, 16},   // a frame longer than 1/3 s is clamped; cap 16 steps
    };
    // The rows share one running remainder, so their order matters. Owed time goes 0.01, 0.02 (one
    // step), 0.1 (five), 0.05 (two, 0.01 left); the last row's 1/3 s plus that 0.01 would fit 17
    // steps, and the cap makes it 16.
    for (auto& r : rows) {
        Time::SetTimeScale(r.scale);
        Take();
        loop.Step(r.dt);
        auto t = Take();
        EXPECT_EQ(std::count(t.begin(), t.end(), "a.FixedUpdate"), r.fixedSteps) << r.dt << " x" << r.scale;
    }
}

TEST(PlayerLoopHooks, AddedDuringAWalkWaitRemovedDuringItAreSkipped) {
    Testing::SteppedLoop loop;
    std::vector<std::string> ran;
    int added = 0, second = 0;
    // Registered first but with order 10, so it would run after "first", which has order 0.
    second = PlayerLoop::AddHook(LoopPhase::Advance, [&] { ran.push_back("second"); }, 10);
    int first = PlayerLoop::AddHook(
        LoopPhase::Advance,
        [&] {
            ran.push_back("first");
            // The guard registers the new hook once, though this one runs each frame. Its order 20
            // lies ahead in the current walk, yet it must wait for the next step.
            if (!added) added = PlayerLoop::AddHook(LoopPhase::Advance, [&] { ran.push_back("added"); }, 20);
            PlayerLoop::RemoveHook(second);
        },
        0);
    loop.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    ran.clear();
    loop.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "added"}));
    // The hooks hold references to locals of this test, so they must be gone before it returns.
    PlayerLoop::RemoveHook(first);
    PlayerLoop::RemoveHook(added);
    ran.clear();
    loop.Step();
    EXPECT_TRUE(ran.empty());
}
