/*
 * Steps a small scene frame by frame and checks where the main camera ends up, which shows the
 * virtual camera that won and the pose it computed. The fixture supplies a main camera and a
 * target at (10, 0, 0); tests add virtual cameras, change priorities, targets or enabled state,
 * and step the loop before reading the result. Changes reach the main camera during a step, so a
 * position read before stepping would be the old one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/camera/LookAtConstraint.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// Compares each axis on its own, so a failure names the component that is off.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A main camera and a target the virtual cameras can follow and look at.
class VirtualCameraTest : public ::testing::Test {
protected:
    VirtualCameraTest() {
        mainObj = SceneObject::Create("Main Camera");
        mainObj->AddComponent<Camera>()->SetMain(true);
        target = SceneObject::Create("target");
        target->transform()->SetPosition({10, 0, 0});
    }
    template <class T = VirtualCamera>
    T* MakeCamera(const char* name, int priority, Vector3 position) {
        // The local reference ends with this function while tests go on using the returned
        // pointer, so they rely on the scene keeping the object alive.
        auto obj = SceneObject::Create(name);
        obj->transform()->SetPosition(position);
        auto* cam = obj->AddComponent<T>();
        cam->SetPriority(priority);
        return cam;
    }
    Vector3 MainPosition() const { return mainObj->transform()->Position(); }

    // Declared first, so the loop exists before the constructor body creates any object and is
    // destroyed after the references below.
    Testing::SteppedLoop loop;
    Ref<SceneObject> mainObj;
    Ref<SceneObject> target;
};

}  // namespace

TEST_F(VirtualCameraTest, HighestPriorityPlacesTheMainCameraAfterLateUpdate) {
    auto* low = MakeCamera("low", 5, {1, 0, 0});
    auto* high = MakeCamera("high", 20, {2, 0, 0});
    // Created last but ranked in the middle, so picking the newest camera instead of the highest
    // priority would fail.
    MakeCamera("mid", 10, {3, 0, 0});
    loop.Step();
    ExpectNear(MainPosition(), {2, 0, 0});
    EXPECT_TRUE(high->IsLive());
    EXPECT_FALSE(low->IsLive());

    // Disabled cameras and cameras on inactive objects drop out at once.
    high->SetEnabled(false);
    loop.Step();
    ExpectNear(MainPosition(), {3, 0, 0});
    low->SetPriority(50);
    loop.Step();
    ExpectNear(MainPosition(), {1, 0, 0});
    // The component itself stays enabled with priority 50; the inactive object alone takes it out,
    // and "mid" wins again.
    low->gameObject()->SetActive(false);
    loop.Step();
    ExpectNear(MainPosition(), {3, 0, 0});
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheOneEnabledMostRecently) {
    auto* a = MakeCamera("a", 10, {1, 0, 0});
    MakeCamera("b", 10, {2, 0, 0});
    loop.Step();
    ExpectNear(MainPosition(), {2, 0, 0});
    // Switching off and on makes "a" the most recently enabled camera, although "b" was created
    // later.
    a->SetEnabled(false);
    a->SetEnabled(true);
    loop.Step();
    ExpectNear(MainPosition(), {1, 0, 0});
}

TEST_F(VirtualCameraTest, FollowOffsetAndLookAtPlaceAndTurnTheMainCamera) {
    auto* cam = MakeCamera("cam", 10, {0, 0, 0});
    cam->SetFollow(target->transform());
    // The target at (10, 0, 0) plus this offset gives (10, 0, -5), from where the target lies
    // straight along +Z.
    cam->SetFollowOffset({0, 0, -5});
    cam->SetLookAt(target->transform());
    loop.Step();
    ExpectNear(MainPosition(), {10, 0, -5});
    ExpectNear(mainObj->transform()->Forward(), {0, 0, 1});

    // A destroyed target falls back to the camera's own pose.
    Object::Destroy(target.Get());
    loop.Step();
    loop.Step();
    // The origin is where "cam" was created, so following the target has not overwritten the
    // camera's own position.
    ExpectNear(MainPosition(), {0, 0, 0});
}

TEST_F(VirtualCameraTest, OrbitCameraCirclesItsTargetAndWrapsItsAxes) {
    auto* orbit = MakeCamera<OrbitCamera>("orbit", 10, {0, 0, 0});
    orbit->SetFollow(target->transform());
    // The ring holds height 2 and radius 4, and the Y axis value 0.5 selects it. At 0 degrees that
    // gives (10, 0 + 2, 0 - 4), and the view back to the target is (0, -2, 4).
    orbit->SetRing(OrbitCamera::kMiddleRing, {2, 4});
    orbit->SetYAxisValue(0.5f);
    loop.Step();
    ExpectNear(MainPosition(), {10, 2, -4});  // behind the target at 0 degrees
    ExpectNear(mainObj->transform()->Forward(), Vector3(0, -2, 4).Normalized());

    // A quarter turn moves the camera from the -Z side to the -X side of the target: 10 - 4 = 6 at
    // the same height.
    orbit->SetXAxisValue(orbit->XAxisValue() + 90);
    loop.Step();
    ExpectNear(MainPosition(), {6, 2, 0});

    // The X axis wraps into -180 up to but not including 180: 190 - 360 = -170, and -540 + 360 =
    // -180, which stays negative.
    struct Case {
        float x, wrapped;
    } cases[] = {
        {190, -170},  // past the half turn
        {-540, -180},  // several turns back
        {359, -1},
    };
    for (auto& c : cases) {
        orbit->SetXAxisValue(c.x);
        EXPECT_NEAR(orbit->XAxisValue(), c.wrapped, 1e-3f) << c.x;
    }
    // Unlike the X axis, the Y axis is clamped, here to the range 0 to 1.
    orbit->SetYAxisValue(1.7f);
    EXPECT_FLOAT_EQ(orbit->YAxisValue(), 1.0f);
    orbit->SetYAxisValue(-0.2f);
    EXPECT_FLOAT_EQ(orbit->YAxisValue(), 0.0f);
}

TEST_F(VirtualCameraTest, DampingTrailsAMovingTargetWithoutOvershootAndASwitchSnaps) {
    auto* cam = MakeCamera("cam", 10, {0, 0, 0});
    cam->SetFollow(target->transform());
    cam->SetDamping(0.3f);
    loop.Step();
    ExpectNear(MainPosition(), {10, 0, 0});  // just became live: exactly on its pose
    target->transform()->SetPosition({20, 0, 0});
    // Holds the previous frame's x, starting at the old target position. Each frame may not fall
    // behind it or pass 20, so both a step back and an overshoot fail.
    float last = 10;
    for (int i = 0; i < 120; ++i) {
        loop.Step();
        float x = MainPosition().x;
        EXPECT_GE(x, last);
        EXPECT_LE(x, 20.0f);
        last = x;
    }
    EXPECT_NEAR(last, 20.0f, 1e-2f);

    // The target jumps from 20 to 0 while another camera takes over. When "cam" is live again it
    // must be exactly at 0; carrying on from its old damped position would leave it somewhere in
    // between.
    target->transform()->SetPosition({0, 0, 0});
    auto* other = MakeCamera("other", 20, {5, 5, 5});
    loop.Step();
    ExpectNear(MainPosition(), {5, 5, 5});
    other->SetEnabled(false);
    loop.Step();
    ExpectNear(MainPosition(), {0, 0, 0});  // live again: snaps instead of trailing
}

TEST_F(VirtualCameraTest, NoMainCameraIsNormal) {
    Object::Destroy(mainObj.Get());
    auto* cam = MakeCamera("cam", 10, {1, 2, 3});
    loop.Frames(2);
    // Being live depends on the virtual cameras alone, not on there being a main camera to place.
    EXPECT_TRUE(cam->IsLive());
}

TEST(LookAtConstraintTest, TurnsTowardsTheWeightedMeanOfLiveSources) {
    Testing::SteppedLoop loop;
    auto a = SceneObject::Create("a");
    a->transform()->SetPosition({4, 0, 0});
    auto b = SceneObject::Create("b");
    b->transform()->SetPosition({0, 0, 4});
    auto head = SceneObject::Create("head");
    auto* c = head->AddComponent<LookAtConstraint>();
    // The weighted mean is (1 * (4, 0, 0) + 3 * (0, 0, 4)) / 4 = (1, 0, 3), the expected direction
    // from the head at the origin.
    c->AddSource({a->transform(), 1});
    c->AddSource({b->transform(), 3});
    loop.Step();
    ExpectNear(head->transform()->Forward(), Vector3(1, 0, 3).Normalized());

    Object::Destroy(b.Get());
    loop.Step();
    loop.Step();
    // With "b" destroyed its weight no longer counts, so the head turns fully to "a" on the X
    // axis.
    ExpectNear(head->transform()->Forward(), {1, 0, 0});
}

TEST_F(VirtualCameraTest, ANewEngineForgetsTheLiveCameraAndRunsConstraintsBeforeTheBrain) {
    MakeCamera("old", 10, {1, 2, 3});
    loop.Step();
    // Without a live camera beforehand, the null check after the reset would prove nothing.
    ASSERT_NE(VirtualCamera::Live(), nullptr);

    Testing::ResetEngine();
    EXPECT_EQ(VirtualCamera::Live(), nullptr);

    auto main = SceneObject::Create("Main Camera");
    main->AddComponent<Camera>()->SetMain(true);
    auto point = SceneObject::Create("point");
    point->transform()->SetPosition({10, 5, 0});
    // Priority 1 is below the old camera's 10, so a camera left over from before the reset would
    // win.
    auto* cam = MakeCamera("new", 1, {0, 5, 0});
    cam->gameObject()->AddComponent<LookAtConstraint>()->AddSource({point->transform(), 1});
    loop.Step();
    EXPECT_EQ(VirtualCamera::Live(), cam);
    // The constraint turned the camera in the same frame, before the brain copied its pose.
    ExpectNear(main->transform()->Forward(), {1, 0, 0});
    ExpectNear(main->transform()->Position(), {0, 5, 0});
}

using CameraContractsDeathTest = ::testing::Test;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the alias
// exists. The thread is started inside EXPECT_DEATH, so it runs in the child process and the
// failed contract ends only that process.
TEST_F(CameraContractsDeathTest, TheLiveCameraIsReadOnTheMainThreadOnly) {
#if !defined(BOLTWICK_CONTRACTS)
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    EXPECT_DEATH(std::thread([] { VirtualCamera::Live(); }).join(),
                 "VirtualCamera::Live must be called on the main thread");
}
