// The legacy touch look: only a finger that goes down on the right half turns the view, the pitch
// stops at the vertical, a resting finger stops turning, and lifting it ends the tracking.
#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Input.h"
#include "garage/legacy/CustomMouseLook.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using Engine::TouchPhase;
using Engine::Vector2;

// Frame length in seconds. With the sensitivity of 10 set below, the factor is 10 x 0.1 = 1, so a
// pixel of movement turns one degree.
constexpr float kFrame = 0.1f;

// Drives the look with simulated touches on a player that has a child camera, so yaw is read from
// the player and pitch from the camera.
class CustomMouseLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto body = Engine::SceneObject::Create("Player");
        camera = Engine::SceneObject::Create("Camera", body->transform())->transform();
        look = body->AddComponent<CustomMouseLook>();
        look->cameraTransform = camera;
        look->cameraSensitivity = 10;
        // One frame lets Start run; it sets halfScreenWidth, from which the tests work out their
        // touch positions.
        loop.Step(kFrame);
    }

    // One frame with this touch.
    void Touch(int finger, TouchPhase phase, Vector2 position, Vector2 delta = {}) {
        Engine::Input::AddTouch({finger, position, delta, phase, 1});
        loop.Step(kFrame);
    }

    float Yaw() const { return look->transform()->EulerAngles().y; }

    Engine::Testing::SteppedLoop loop;
    Engine::Transform* camera = nullptr;
    CustomMouseLook* look = nullptr;
};

TEST_F(CustomMouseLookTest, ARightHalfFingerTurnsTheViewUntilItRestsOrLifts) {
    EXPECT_EQ(look->halfScreenWidth, Engine::Application::ScreenWidth() / 2);
    EXPECT_EQ(look->rightFingerId, -1);
    const float right = static_cast<float>(look->halfScreenWidth) + 100;
    Touch(3, TouchPhase::Began, {right, 300});
    EXPECT_EQ(look->rightFingerId, 3);
    // 10 sensitivity x 0.1 s: a move of (2, 3) pixels turns 2 degrees right and 3 up.
    Touch(3, TouchPhase::Moved, {right, 300}, {2, 3});
    EXPECT_NEAR(Yaw(), 2, 1e-3f);
    EXPECT_FLOAT_EQ(look->cameraPitch, -3);
    // Euler angles are read back in the range 0 to 360, so a pitch of -3 appears as 357.
    EXPECT_NEAR(camera->LocalEulerAngles().x, 357, 1e-3f);
    Touch(3, TouchPhase::Stationary, {right, 300});
    // Had the last move stayed in force, this frame would have brought the yaw to 4.
    EXPECT_NEAR(Yaw(), 2, 1e-3f);
    Engine::Testing::LogCapture log;
    Touch(3, TouchPhase::Ended, {right, 300});
    EXPECT_EQ(look->rightFingerId, -1);
    EXPECT_EQ(log.Count(Engine::LogType::Log, "Stopped tracking right finger"), 1);
}

TEST_F(CustomMouseLookTest, ALeftHalfFingerAndASecondFingerAreIgnored) {
    const float half = static_cast<float>(look->halfScreenWidth);
    // Exactly on the middle is not right of it, so finger 1 stays untracked and its move below
    // turns nothing.
    Touch(1, TouchPhase::Began, {half, 300});
    EXPECT_EQ(look->rightFingerId, -1);
    Touch(1, TouchPhase::Moved, {half, 300}, {50, 50});
    EXPECT_NEAR(Yaw(), 0, 1e-3f);
    Touch(2, TouchPhase::Began, {half + 1, 300});
    // Finger 4 is on the right half too, but comes second: neither its start nor its cancel
    // disturbs the tracking of finger 2.
    Touch(4, TouchPhase::Began, {half + 50, 300});
    EXPECT_EQ(look->rightFingerId, 2);
    Touch(4, TouchPhase::Canceled, {half + 50, 300});
    EXPECT_EQ(look->rightFingerId, 2);
}

TEST_F(CustomMouseLookTest, ThePitchStopsAtTheVertical) {
    const float right = static_cast<float>(look->halfScreenWidth) + 10;
    Touch(0, TouchPhase::Began, {right, 300});
    // The pitch would be 0 - (-200) = 200 and is clamped to 90.
    Touch(0, TouchPhase::Moved, {right, 300}, {0, -200});
    EXPECT_FLOAT_EQ(look->cameraPitch, 90);
    // Counting goes on from the clamped 90, not from 200: 90 - 500 = -410, clamped to -90.
    Touch(0, TouchPhase::Moved, {right, 300}, {0, 500});
    EXPECT_FLOAT_EQ(look->cameraPitch, -90);
}

}  // namespace
