#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class TweenTest : public ::testing::Test {
protected:
    Testing::SteppedLoop loop;
    Ref<SceneObject> car = SceneObject::Create("car");
    Transform* t = car->transform();
};

}  // namespace

TEST(Easing, EveryCurveStartsAtZeroEndsExactlyAtOneAndPassesItsMidValue) {
    struct Row {
        Ease ease;
        float mid;  // the value at t = 0.5
    } rows[] = {
        {Ease::Linear, 0.5f},           // straight line
        {Ease::InQuad, 0.25f},          // t^2
        {Ease::OutQuad, 0.75f},         // mirror of t^2
        {Ease::InOutQuad, 0.5f},        // symmetric about the middle
        {Ease::InCubic, 0.125f},        // t^3
        {Ease::OutCubic, 0.875f},       // mirror of t^3
        {Ease::InOutCubic, 0.5f},       // symmetric
        {Ease::InQuart, 0.0625f},       // t^4
        {Ease::OutQuart, 0.9375f},      // mirror of t^4
        {Ease::InOutQuart, 0.5f},       // symmetric
        {Ease::InQuint, 0.03125f},      // t^5
        {Ease::OutQuint, 0.96875f},     // mirror of t^5
        {Ease::InOutQuint, 0.5f},       // symmetric
        {Ease::InSine, 0.2928932f},     // 1 - cos(pi/4)
        {Ease::OutSine, 0.7071068f},    // sin(pi/4)
        {Ease::InOutSine, 0.5f},        // symmetric
        {Ease::InExpo, 0.03125f},       // 2^(10t - 10)
        {Ease::OutExpo, 0.96875f},      // 1 - 2^(-10t)
        {Ease::InOutExpo, 0.5f},        // symmetric
        {Ease::InCirc, 0.1339746f},     // 1 - sqrt(1 - t^2)
        {Ease::OutCirc, 0.8660254f},    // sqrt(1 - (t - 1)^2)
        {Ease::InOutCirc, 0.5f},        // symmetric
        {Ease::InBack, -0.0876975f},    // pulls back below 0 first
        {Ease::OutBack, 1.0876975f},    // already past the end at half time
        {Ease::InOutBack, 0.5f},        // symmetric
        {Ease::InElastic, -0.015625f},  // a small swing below 0
        {Ease::OutElastic, 1.015625f},  // a small swing above 1
        {Ease::InOutElastic, 0.5f},     // symmetric
        {Ease::InBounce, 0.234375f},    // 1 - out-bounce(1 - t)
        {Ease::OutBounce, 0.765625f},   // second bounce
        {Ease::InOutBounce, 0.5f},      // symmetric
    };
    for (const Row& row : rows) {
        const int id = static_cast<int>(row.ease);
        EXPECT_EQ(EaseValue(row.ease, 0.0f), 0.0f) << id;
        EXPECT_EQ(EaseValue(row.ease, 1.0f), 1.0f) << id;  // exactly, so a tween ends on its end value
        EXPECT_NEAR(EaseValue(row.ease, 0.5f), row.mid, 1e-5f) << id;
        EXPECT_EQ(EaseValue(row.ease, -0.5f), 0.0f) << id;  // clamped outside 0..1
        EXPECT_EQ(EaseValue(row.ease, 1.5f), 1.0f) << id;
    }
}

TEST(Easing, OutBackOvershootsThenSettlesAndShakeSwingsBothWaysBackToRest) {
    float peak = 0;
    for (int i = 1; i < 100; ++i) peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.09f);  // about 10% past the end with the 1.70158 constant
    EXPECT_LT(EaseValue(Ease::OutBack, 0.99f), peak);
    EXPECT_EQ(EaseValue(Ease::OutBack, 1.0f), 1.0f);

    EXPECT_EQ(EaseValue(Ease::Shake, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(Ease::Shake, 1.0f), 0.0f);
    EXPECT_GT(EaseValue(Ease::Shake, 1.0f / 12.0f), 0.5f);
    EXPECT_LT(EaseValue(Ease::Shake, 0.25f), -0.5f);
}

TEST(Easing, KeyframedCurveInterpolatesBetweenKeysAndHoldsOutside) {
    EaseCurve curve({{1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}});  // any order; sorted by time
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.5f);  // flat tangents: the Hermite midpoint
    EXPECT_FLOAT_EQ(curve.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 0.0f);
    EaseCurve sloped({{0, 0, 0, 1}, {1, 1, 1, 0}});  // slopes of a straight line
    EXPECT_NEAR(sloped.Evaluate(0.3f), 0.3f, 1e-6f);
}

TEST_F(TweenTest, LastAdvanceWritesTheEndExactlyThenRunsOnComplete) {
    const Vector3 end{1.1f, 2.3f, -3.7f};
    Vector3 atComplete;
    int completions = 0;
    Tween::Move(t, end, 0.5f).SetEase(Ease::OutExpo).SetOnComplete([&] {
        atComplete = t->Position();
        ++completions;
    });
    loop.Frames(2, 0.125f);  // half way in time; out-expo is most of the way
    EXPECT_GT(t->Position().x, 1.0f);
    EXPECT_LT(t->Position().x, end.x);
    loop.Frames(2, 0.125f);
    EXPECT_EQ(t->Position(), end);
    EXPECT_EQ(atComplete, end);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, OutBackValueTweenPassesTheEndThenSettlesOnIt) {
    std::vector<float> values;
    Tween::Value(car.Get(), 0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); }).SetEase(Ease::OutBack);
    loop.Frames(10, 0.125f);
    ASSERT_EQ(values.size(), 8u);
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 1.05f);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(TweenTest, TweenMadeDuringAFrameFirstAdvancesAtTheNextTweenPoint) {
    float second = -1;
    Tween::Value(car.Get(), 0.0f, 1.0f, 0.0f, [](float) {}).SetOnComplete([&] {
        // Made during the tween phase: this pass does not advance it.
        Tween::Value(car.Get(), 10.0f, 20.0f, 1.0f, [&](float v) { second = v; });
    });
    EXPECT_EQ(second, -1.0f);
    loop.Step(0.5f);  // the first completes (zero duration) and makes the second
    EXPECT_EQ(second, -1.0f);
    loop.Step(0.25f);
    EXPECT_FLOAT_EQ(second, 12.5f);
}

TEST_F(TweenTest, DelayedTweenTakesItsStartValueWhenTheDelayEnds) {
    Tween::MoveX(t, 10.0f, 1.0f).SetDelay(0.5f);
    t->SetPosition({4, 0, 0});
    loop.Step(0.25f);
    EXPECT_EQ(t->Position().x, 4.0f);  // still waiting
    t->SetPosition({6, 0, 0});         // moved during the delay
    loop.Step(0.25f);                   // the delay ends: the start is read here
    EXPECT_EQ(t->Position().x, 6.0f);
    loop.Step(0.25f);
    EXPECT_FLOAT_EQ(t->Position().x, 7.0f);

    // A start value set on the handle wins over the pose.
    auto other = SceneObject::Create("other");
    Tween::MoveLocalY(other->transform(), 10.0f, 1.0f).SetFrom(2.0f);
    loop.Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(other->transform()->LocalPosition().y, 6.0f);
}

TEST_F(TweenTest, CancelByTargetStopsItsTweensWhereTheyAreWithoutCompleting) {
    auto other = SceneObject::Create("other");
    bool carCompleted = false, otherCompleted = false;
    Tween::Move(t, {10, 0, 0}, 1.0f).SetOnComplete([&] { carCompleted = true; });
    Tween::Scale(t, {3, 3, 3}, 1.0f);
    Tween::Move(other->transform(), {10, 0, 0}, 1.0f).SetOnComplete([&] { otherCompleted = true; });
    loop.Frames(2, 0.25f);
    Tween::Cancel(car.Get());
    EXPECT_FALSE(Tween::IsTweening(car.Get()));
    const Vector3 held = t->Position();
    loop.Frames(3, 0.5f);
    EXPECT_EQ(t->Position(), held);
    ExpectNear(held, {5, 0, 0});
    ExpectNear(t->LocalScale(), {2, 2, 2});
    EXPECT_FALSE(carCompleted);
    EXPECT_TRUE(otherCompleted);  // another target's tween is untouched
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroAndAScaledOneWaits) {
    Time::SetTimeScale(0);
    auto other = SceneObject::Create("other");
    Tween::MoveX(t, 10.0f, 1.0f).SetUnscaledTime();
    Tween::MoveX(other->transform(), 10.0f, 1.0f);
    loop.Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(t->Position().x, 5.0f);
    EXPECT_EQ(other->transform()->Position().x, 0.0f);
}

TEST_F(TweenTest, LoopsRestartOrPingPongAndEndOnTheLastPassEnd) {
    struct Row {
        const char* name;
        int count;
        LoopType type;
        std::vector<float> expected;  // values written at each 0.25 s advance of a 0..10 tween of 1 s
        bool completes;
    } rows[] = {
        {"yoyo", 1, LoopType::PingPong, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0}, true},       // there and back to 0
        {"restart twice", 2, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 10}, true},  // jumps to the start
        {"endless", -1, LoopType::Restart, {2.5f, 5, 7.5f, 0, 2.5f, 5, 7.5f, 0}, false},       // never completes
    };
    for (const Row& row : rows) {
        Testing::SteppedLoop fresh;
        auto obj = SceneObject::Create("obj");
        std::vector<float> values;
        bool completed = false;
        Tween::Value(obj.Get(), 0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); })
            .SetLoops(row.count, row.type)
            .SetOnComplete([&] { completed = true; });
        fresh.Frames(8, 0.25f);
        ASSERT_EQ(values.size(), row.expected.size()) << row.name;
        for (size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(values[i], row.expected[i], 1e-4f) << row.name << " " << i;
        EXPECT_EQ(completed, row.completes) << row.name;
        if (row.completes) {
            EXPECT_EQ(values.back(), row.expected.back()) << row.name;  // exactly
        }
    }
}

TEST_F(TweenTest, ShakeAboutALocalAxisWithRestartLoopsEndsAtTheStartPose) {
    const Quaternion start = Quaternion::Euler(10, 20, 30);
    t->SetLocalRotation(start);
    bool swung = false;
    Tween::RotateAroundLocal(t, {0, 0, 1}, 15.0f, 0.4f)
        .SetEase(Ease::Shake)
        .SetLoops(2)
        .SetOnUpdate([&] { swung = swung || Quaternion::Angle(t->LocalRotation(), start) > 5.0f; });
    loop.Frames(20, 0.05f);
    EXPECT_TRUE(swung);
    EXPECT_EQ(t->LocalRotation(), start);
    EXPECT_FALSE(Tween::IsTweening(car.Get()));
}

TEST_F(TweenTest, TweenWhoseTargetIsDestroyedEndsSilently) {
    int updates = 0;
    bool completed = false;
    Tween tw = Tween::Value(car.Get(), 0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).SetOnComplete([&] {
        completed = true;
    });
    loop.Step(0.25f);
    Object::Destroy(car.Get());
    loop.Frames(6, 0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(tw.IsActive());
    tw.SetOnComplete([&] { completed = true; }).SetDelay(1);  // calls on an ended tween do nothing
}

TEST_F(TweenTest, RotationAndMoveToAFollowedTransform) {
    auto goal = SceneObject::Create("goal");
    goal->transform()->SetPosition({0, 0, 10});
    Tween::MoveTo(t, goal->transform(), 1.0f);
    Tween::RotateX(t, 90.0f, 1.0f);
    loop.Frames(2, 0.25f);
    goal->transform()->SetPosition({0, 0, 20});  // read again at every advance
    loop.Frames(2, 0.25f);
    ExpectNear(t->Position(), {0, 0, 20});
    EXPECT_LT(Quaternion::Angle(t->Rotation(), Quaternion::Euler(90, 0, 0)), 0.01f);
}

TEST_F(TweenTest, EndingTheEngineEndsEveryTweenWithoutCompletingIt) {
    int updates = 0;
    bool completed = false;
    // No target: nothing but the end of the engine would stop it.
    Tween loose = Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [&](float) { ++updates; }).SetOnComplete([&] {
        completed = true;
    });
    Tween move = Tween::Move(t, {0, 0, 10}, 1.0f);
    loop.Step(0.25f);
    Testing::ResetEngine();
    EXPECT_FALSE(loose.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    loop.Frames(8, 0.25f);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(completed);
}

using TweenContractsDeathTest = ::testing::Test;

TEST_F(TweenContractsDeathTest, MainThreadEntryPointsAbortOnAWorker) {
#if !defined(BOLTWICK_CONTRACTS)
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    struct Row {
        const char* proves;
        void (*call)();
        const char* message;
    };
    const Row rows[] = {
        {"a tween started on a worker",
         [] { std::thread([] { Tween::Value(nullptr, 0.0f, 1.0f, 1.0f, [](float) {}); }).join(); },
         "Tween start must be called on the main thread"},
        {"tweens cancelled by target on a worker",
         [] {
             SceneObject* obj = SceneObject::Create("o").Get();
             std::thread([obj] { Tween::Cancel(obj); }).join();
         },
         "Tween::Cancel must be called on the main thread"},
    };
    // The child that runs a death test hears no test events, so it makes its engine itself.
    for (const auto& row : rows)
        EXPECT_DEATH((Engine::Testing::StartEngine(), row.call()), row.message) << row.proves;
}
