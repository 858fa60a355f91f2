/*
 * Checks which camera counts as the main one, how points go between world and screen, and how
 * rotations and float conversions behave at their edges. The camera tests build scene objects
 * beside a SteppedLoop but never step it, so the changes they make must take effect at once. The
 * maths tests work on plain values alone. Computed positions, rotations and angles are compared
 * with a tolerance, since float error makes exact equality too strict.
 */
#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

TEST(Camera, MainIsTheFirstEnabledMainCameraOnAnActiveObject) {
    Testing::SteppedLoop loop;
    EXPECT_EQ(Camera::Main(), nullptr);  // none is normal
    auto a = SceneObject::Create("a");
    auto* ca = a->AddComponent<Camera>();
    auto b = SceneObject::Create("b");
    auto* cb = b->AddComponent<Camera>();
    cb->SetMain(true);
    EXPECT_EQ(Camera::Main(), cb);
    // Marked after cb and still the winner: first goes by the place of the objects, not by the
    // time of marking.
    ca->SetMain(true);
    EXPECT_EQ(Camera::Main(), ca);
    a->SetActive(false);
    EXPECT_EQ(Camera::Main(), cb);
    cb->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(Camera, WorldToScreenAndBackThroughTheScreenSize) {
    Testing::SteppedLoop loop;
    // Fixes the centre at (400, 300), which the expected values below rely on.
    Application::SetScreenSize(800, 600);
    auto obj = SceneObject::Create("cam");
    auto* cam = obj->AddComponent<Camera>();
    // Unrotated, the camera looks along +z from z = -10, so a point at z = 0 has depth 10 and one
    // at z = -20 has depth -10.
    obj->transform()->SetPosition({0, 1, -10});
    struct Row {
        Vector3 world;
        Vector3 screen;
    } rows[] = {
        {{0, 1, 0}, {400, 300, 10}},     // straight ahead: the centre, 10 units deep
        {{0, 1, -20}, {400, 300, -10}},  // behind the camera: negative depth
    };
    for (auto& r : rows) {
        Vector3 s = cam->WorldToScreenPoint(r.world);
        EXPECT_NEAR(s.x, r.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, r.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, r.screen.z, 1e-3f);
    }
    // Up and right of the centre go up and right on screen.
    Vector3 upRight = cam->WorldToScreenPoint({1, 2, 0});
    EXPECT_GT(upRight.x, 400);
    EXPECT_GT(upRight.y, 300);
    // The z of the screen point carries the depth, 10 here; x and y alone would only give a ray.
    Vector3 back = cam->ScreenToWorldPoint(upRight);
    EXPECT_NEAR(back.x, 1, 1e-3f);
    EXPECT_NEAR(back.y, 2, 1e-3f);
    Ray ray = cam->ScreenPointToRay({400, 300});
    EXPECT_NEAR(ray.direction.z, 1, 1e-4f);
}

TEST(MathTest, EulerAnglesComposeZThenXThenYAndReadBackInRange) {
    struct Row {
        Vector3 euler;
        Vector3 forwardTo;
    } rows[] = {
        {{0, 90, 0}, {1, 0, 0}},    // yaw right turns forward to +x
        {{90, 0, 0}, {0, -1, 0}},   // pitch 90 looks down
        {{0, 0, 90}, {0, 0, 1}},    // roll leaves forward alone
        {{0, -90, 0}, {-1, 0, 0}},  // negative yaw reads back as 270
    };
    for (auto& r : rows) {
        Quaternion q = Quaternion::Euler(r.euler);
        Vector3 f = q * Vector3::Forward();
        EXPECT_NEAR(f.x, r.forwardTo.x, 1e-5f);
        EXPECT_NEAR(f.y, r.forwardTo.y, 1e-5f);
        EXPECT_NEAR(f.z, r.forwardTo.z, 1e-5f);
        Vector3 e = q.EulerAngles();
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            EXPECT_LT(a, 360.0f);
        }
        Quaternion back = Quaternion::Euler(e);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored.
        EXPECT_NEAR(std::fabs(Quaternion::Dot(back, q)), 1.0f, 1e-5f);
    }
    // Order check: z, then x, then y.
    Quaternion q = Quaternion::Euler(30, 40, 50);
    // A product of rotations applies its rightmost factor first: 50 about z, then 30 about x, then
    // 40 about y.
    Quaternion manual = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(30, Vector3::Right()) *
                        Quaternion::AngleAxis(50, Vector3::Forward());
    EXPECT_NEAR(Quaternion::Dot(q, manual), 1.0f, 1e-6f);
    Vector3 e = q.EulerAngles();
    // These come back as given because a pitch of 30 is well away from 90, where several sets of
    // angles describe the same rotation.
    EXPECT_NEAR(e.x, 30, 1e-3f);
    EXPECT_NEAR(e.y, 40, 1e-3f);
    EXPECT_NEAR(e.z, 50, 1e-3f);
    // The zero quaternion is a legal stored value and survives a copy.
    Quaternion zero{0, 0, 0, 0};
    // Nothing may normalise the value on the way, as its length is zero.
    Quaternion copy = zero;
    EXPECT_EQ(copy, zero);
}

TEST(MathTest, SaturatingConversionsAndSmoothDamp) {
    // Ties go to the even neighbour, so 2.5 goes down to 2 and 3.5 goes up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // Values outside the int range stop at its ends; a bare cast of them would be undefined
    // behaviour.
    EXPECT_EQ(Mathf::FloorToInt(1e20f), INT32_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-Mathf::Infinity), INT32_MIN);
    // v carries the velocity from one call to the next, so it has to live outside the loop.
    float v = 0, x = 0;
    for (int i = 0; i < 300; ++i) {
        // 300 steps of 1/60 s make 5 s, many times the 0.3 s smoothing time, so x has settled by
        // the end.
        x = Mathf::SmoothDamp(x, 10, v, 0.3f, Mathf::Infinity, 1.0f / 60);
        EXPECT_LE(x, 10.0f);  // never overshoots
    }
    EXPECT_NEAR(x, 10, 1e-2f);
}
