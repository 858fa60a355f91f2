/*
 * Runs the tween helpers against a live scene object, with a hand-stepped loop in place of real
 * time, so frame counts and step lengths decide how far a tween gets. A test starts tweens, steps
 * the loop, then reads the returned handles and the resulting transform, colour or slider value. A
 * handle answers two questions: its bool conversion tells whether a tween was started at all, and
 * IsActive whether it still runs. Frame counts are picked to outlast the tweens whose end value is
 * checked, so a longer duration needs more frames too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "framework/extensions/TweenExtensions.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using Engine::Ease;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Tween;
using Engine::Vector3;
using Halcyra::Extensions::TweenExtensions;

// Member order matters: t is borrowed from car and must come after it. Members go in reverse
// order, so the car's handle is released while the loop and the log still exist.
class TweenExtensionsTest : public ::testing::Test {
protected:
    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    Ref<SceneObject> car = SceneObject::Create("car");
    Engine::Transform* t = car->transform();
};

// Starts one helper per row beside four tweens that already run on the car, then checks that the
// four share one fate: all cancelled or all left alone.
TEST_F(TweenExtensionsTest, MovesCancelEveryTweenOnTheObjectOthersRunBeside) {
    using Start = std::function<Tween(Engine::Transform*)>;
    struct Row {
        const char* name;
        Start start;
        bool cancelsRunning;  // a running move, rotation, scale and fade on the object
    } rows[] = {
        {"TweenMove",
         [](Engine::Transform* target) { return TweenExtensions::TweenMove(target, Vector3(1, 0, 0)); },
         true},
        {"TweenMoveLocal",
         [](Engine::Transform* target) { return TweenExtensions::TweenMoveLocal(target, Vector3(1, 0, 0)); },
         true},
        {"TweenMoveLocalX",
         [](Engine::Transform* target) { return TweenExtensions::TweenMoveLocalX(target, 2.0f); }, true},
        {"TweenMoveLocalX from",
         [](Engine::Transform* target) { return TweenExtensions::TweenMoveLocalX(target, 0.0f, 2.0f, 0.3f); },
         true},
        {"TweenMoveY", [](Engine::Transform* target) { return TweenExtensions::TweenMoveY(target, 2.0f); },
         true},
        {"TweenMoveLocalY",
         [](Engine::Transform* target) { return TweenExtensions::TweenMoveLocalY(target, 2.0f); }, true},
        {"TweenMoveLocalZ",
         [](Engine::Transform* target) { return TweenExtensions::TweenMoveLocalZ(target, 2.0f); }, true},
        {"TweenMoveByParabola",
         [](Engine::Transform* target) {
             // An arc counts as a move too, so it cancels like the straight ones.
             return TweenExtensions::TweenMoveByParabola(target, Vector3(4, 0, 0));
         },
         true},
        {"TweenRotate",
         [](Engine::Transform* target) { return TweenExtensions::TweenRotate(target, Vector3(0, 90, 0)); },
         false},
        {"TweenRotateX",
         [](Engine::Transform* target) { return TweenExtensions::TweenRotateX(target, 30.0f); }, false},
        {"TweenRotateLocal",
         [](Engine::Transform* target) {
             return TweenExtensions::TweenRotateLocal(target, Vector3(0, 0, 45));
         },
         false},
        {"TweenScale",
         [](Engine::Transform* target) { return TweenExtensions::TweenScale(target, Vector3(2, 2, 2)); },
         false},
        {"TweenScale from",
         [](Engine::Transform* target) {
             return TweenExtensions::TweenScale(target, Vector3(0, 0, 0), Vector3(2, 2, 2));
         },
         false},
        {"TweenShake", [](Engine::Transform* target) { return TweenExtensions::TweenShake(target); }, false},
        {"TweenShakeZ", [](Engine::Transform* target) { return TweenExtensions::TweenShakeZ(target); },
         false},
    };
    // Added once, outside the loop, because the component stays on the car from row to row.
    auto* group = car->AddComponent<Engine::CanvasGroup>();
    for (const auto& row : rows) {
        // Clears what the row before left behind. After a rotation row the four long tweens and
        // the started one would otherwise still be running here.
        Tween::Cancel(car.Get());
        // Five seconds is far longer than the single frame stepped below, so a tween found
        // inactive was cancelled and did not simply finish.
        Tween move = Tween::Move(t, Vector3(0, 0, 9), 5.0f);
        Tween rotate = Tween::Rotate(t, Vector3(0, 45, 0), 5.0f);
        Tween scale = Tween::Scale(t, Vector3(3, 3, 3), 5.0f);
        Tween fade = TweenExtensions::TweenAlpha(group, 0.0f, 5.0f);
        Tween started = row.start(t);
        // An empty handle ends the whole test here, since the checks below would say nothing about
        // a tween that was not started.
        ASSERT_TRUE(started) << row.name;
        EXPECT_TRUE(started.IsActive()) << row.name;
        // The flag is negated: with cancelsRunning true all four must be inactive, with false all
        // four must still be active.
        for (Tween* running : {&move, &rotate, &scale, &fade})
            EXPECT_EQ(running->IsActive(), !row.cancelsRunning) << row.name;
        // One frame later the new tween must still run, which shows that the cancelling hit the
        // older tweens and not the one just started.
        loop.Step();
        EXPECT_TRUE(started.IsActive()) << row.name << " keeps running";
    }
}

TEST_F(TweenExtensionsTest, SecondMoveWinsAndEndsExactlyOnItsTarget) {
    Tween first = TweenExtensions::TweenMove(t, Vector3(10, 0, 0));
    loop.Step();
    // Starts after the first move has had a frame, so the car may already be off its origin; the
    // end must still be (0, 5, 0) with nothing left of the pull toward x = 10.
    Tween second = TweenExtensions::TweenMove(t, Vector3(0, 5, 0), 0.2f);
    EXPECT_FALSE(first.IsActive());
    // Thirty frames outlast the 0.2 s, so the position read below is the final one.
    loop.Frames(30);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(t->Position(), Vector3(0, 5, 0));

    Ref<SceneObject> goal = SceneObject::Create("goal");
    goal->transform()->SetPosition(Vector3(1, 2, 3));
    // This overload takes a transform as its goal instead of a fixed point. With 0.1 s and a step
    // of 0.05 s, the goal is moved when the tween is half done.
    TweenExtensions::TweenMove(t, goal->transform(), 0.1f, Ease::Linear);
    loop.Step(0.05f);
    goal->transform()->SetPosition(Vector3(3, 2, 1));
    // Only 0.05 s is left and 0.15 s is stepped, so the tween is over. Had the goal been read once
    // at the start, the car would stand at (1, 2, 3).
    loop.Frames(3, 0.05f);
    EXPECT_EQ(t->Position(), Vector3(3, 2, 1)) << "the target is followed while it moves";
}

TEST_F(TweenExtensionsTest, FadesOnAGroupRunTogetherOnAnImageTheLastWins) {
    auto* group = car->AddComponent<Engine::CanvasGroup>();
    // Both fades act on the same group toward different values, yet the later one leaves the
    // earlier one running.
    Tween a = TweenExtensions::TweenAlpha(group, 0.0f, 1.0f);
    Tween b = TweenExtensions::TweenAlpha(group, 0.5f, 1.0f);
    EXPECT_TRUE(a.IsActive());
    EXPECT_TRUE(b.IsActive());

    Ref<SceneObject> icon = SceneObject::Create("icon");
    auto* image = icon->AddComponent<Engine::Image>();
    // Three different colour channels and a full alpha make any change outside the alpha visible
    // in the final comparison.
    image->SetColor(Engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    Tween c = TweenExtensions::TweenAlpha(image, 0.0f, 0.1f);
    // On an image the second fade replaces the first, so the alpha ends at 0.5 and not at 0.
    Tween d = TweenExtensions::TweenAlpha(image, 0.5f, 0.1f);
    EXPECT_FALSE(c.IsActive());
    EXPECT_TRUE(d.IsActive());
    loop.Frames(10);
    EXPECT_EQ(image->GetColor(), Engine::Color(0.1f, 0.2f, 0.3f, 0.5f)) << "only the alpha moves";
}

TEST_F(TweenExtensionsTest, ParabolaPeaksHalfItsHeightAboveTheMidpointAtHalfWay) {
    t->SetPosition(Vector3(0, 2, 0));
    // Twenty frames of 0.05 s: frame ten lands on the half-way fraction.
    TweenExtensions::TweenMoveByParabola(t, Vector3(8, 2, 0), 3.0f, 1.0f, Ease::Linear);
    std::vector<Vector3> path;
    // Twenty-two frames make 1.1 s, two more than the 1 s tween needs, so the last point stored is
    // the resting place.
    for (int frame = 0; frame < 22; ++frame) {
        loop.Step(0.05f);
        path.push_back(t->Position());
    }
    // The path holds positions taken after each step, so index 9 is the tenth frame, at 0.5 s of 1
    // s.
    const auto highest = std::max_element(path.begin(), path.end(),
                                          [](const Vector3& a, const Vector3& b) { return a.y < b.y; });
    EXPECT_EQ(highest - path.begin(), 9) << "the tenth frame, v = 0.5";
    // Both ends lie at y = 2 and the height is 3, so the top is 2 + 3 / 2 = 3.5, above the
    // midpoint x = 8 / 2 = 4.
    EXPECT_NEAR(highest->y, 2.0f + 1.5f, 1e-4f);
    EXPECT_NEAR(highest->x, 4.0f, 1e-4f);
    EXPECT_EQ(path.back(), Vector3(8, 2, 0));

    // With an explicit middle point the curve is pulled toward it without passing through it.
    t->SetPosition(Vector3(0, 0, 0));
    // Start and end coincide at the origin and (0, 4, 0) is the middle point, so the car goes up
    // and returns.
    TweenExtensions::TweenMoveByParabola(t, Vector3(0, 0, 0), Vector3(0, 4, 0), 1.0f, Ease::Linear);
    float top = 0.0f;
    for (int frame = 0; frame < 22; ++frame) {
        loop.Step(0.05f);
        top = std::max(top, t->Position().y);
    }
    // Half way, a quadratic curve weighs start, middle and end by 0.25, 0.5 and 0.25, which gives
    // 0.5 * 4 = 2.
    EXPECT_NEAR(top, 2.0f, 1e-4f);
}

TEST_F(TweenExtensionsTest, SliderOvershootsItsValueThenSettles) {
    auto* slider = car->AddComponent<Engine::Slider>();
    slider->SetValue(0.0f);
    Tween smooth = TweenExtensions::SetValueSmooth(slider, 0.5f);
    // The overshoot exists only in frames between start and end, so the maximum is kept over the
    // whole run.
    float highest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
        loop.Step();
        highest = std::max(highest, slider->Value());
    }
    EXPECT_GT(highest, 0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_FALSE(smooth.IsActive());
}

TEST_F(TweenExtensionsTest, ShakeZSwingsWithinItsAngleAndComesBack) {
    // The two draws are the ends of the random range and so give the extreme angles.
    for (float draw : {0.0f, 1.0f}) {
        Engine::Random::SetScriptedSource([draw] { return draw; });
        // Puts the car back at angle 0, so the second draw does not start from what the first
        // left.
        t->SetLocalRotation(Engine::Quaternion::Identity());
        Tween shake = TweenExtensions::TweenShakeZ(t);
        // The script is taken off right after the start call, so it covers only what is drawn
        // inside that call.
        Engine::Random::SetScriptedSource({});
        float widest = 0.0f;
        for (int frame = 0; frame < 40; ++frame) {
            loop.Step();
            float z = t->LocalEulerAngles().z;
            // Euler angles may read as 0 to 360, so a swing of -0.3 shows up as 359.7; subtracting
            // 360 turns it back into -0.3.
            if (z > 180.0f) z -= 360.0f;
            if (std::fabs(z) > std::fabs(widest)) widest = z;
        }
        EXPECT_FALSE(shake.IsActive());
        EXPECT_LE(std::fabs(widest), 0.3f + 1e-3f) << "the angle lies in [-0.3, 0.3]";
        // A lower bound as well, because a shake that did not move at all would pass the upper
        // one.
        EXPECT_GT(std::fabs(widest), 0.1f);
        EXPECT_NEAR(t->LocalEulerAngles().z, 0.0f, 1e-3f);
    }
}

TEST_F(TweenExtensionsTest, MissingTargetsGiveAnEmptyHandleAndCancelNothing) {
    Tween running = Tween::Move(t, Vector3(0, 0, 9), 5.0f);
    // What game code holds of a destroyed object: handles that now read null.
    Ref<SceneObject> gone = SceneObject::Create("gone");
    Ref<Engine::Transform> goneTransform = gone->transform();
    Ref<Engine::CanvasGroup> goneGroup = gone->AddComponent<Engine::CanvasGroup>();
    Engine::Object::Destroy(gone.Get());
    // Destruction takes effect with the frame, so the handles read null only after this step.
    loop.Step();
    ASSERT_FALSE(goneTransform);
    EXPECT_FALSE(TweenExtensions::TweenMoveLocal(goneTransform.Get(), Vector3(1, 1, 1)));
    EXPECT_FALSE(TweenExtensions::TweenAlpha(goneGroup.Get(), 0.0f));

    EXPECT_FALSE(TweenExtensions::TweenMove(nullptr, Vector3(1, 1, 1)));
    // Here the moved object exists and only the goal is null, so this is the call that could
    // wrongly cancel the move running on t. The cast names the transform overload.
    EXPECT_FALSE(TweenExtensions::TweenMove(t, static_cast<Engine::Transform*>(nullptr)));
    EXPECT_FALSE(TweenExtensions::TweenRotate(nullptr, Vector3(1, 1, 1)));
    // Without the cast a bare nullptr would fit both the image and the group overload and would
    // not compile.
    EXPECT_FALSE(TweenExtensions::TweenAlpha(static_cast<Engine::Image*>(nullptr), 0.0f));
    EXPECT_FALSE(TweenExtensions::SetValueSmooth(nullptr, 1.0f));
    EXPECT_FALSE(TweenExtensions::TweenShake(nullptr));
    EXPECT_TRUE(running.IsActive()) << "a missing move target cancels nothing";
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

}  // namespace
