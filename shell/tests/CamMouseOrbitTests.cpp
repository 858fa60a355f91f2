// The developers' orbit camera over stepped frames and physics steps: the pitch limits, the mouse
// turning and zooming it, and the right button locking it with the cursor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/base/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "shell/CamMouseOrbit.h"
#include "testing/SteppedLoop.h"

namespace {

using Engine::Input;
using Engine::Quaternion;
using Engine::Vector3;

constexpr float kStep = 0.02f;

TEST(CamMouseOrbitClamp, ThePitchComesIntoItsLimitsByWholeTurnsOrToTheNearerLimit) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float angle, min, max, clamped;
        const char* what;
    } rows[] = {
        {30, -20, 80, 30, "inside"},
        {400, -20, 80, 40, "a turn above"},
        {-350, -20, 80, 10, "a turn below"},
        {100, -20, 80, 80, "above, nearer the upper limit"},
        {-90, -20, 80, -20, "below, nearer the lower limit"},
        {250, -20, 80, -20, "above by more than half a turn past the middle"},
        {10, 80, -20, 340, "the upper limit below the lower one is raised a turn"},
        {nan, -20, 80, -20, "not a number"},
        {inf, -20, 80, -20, "infinite"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FLOAT_EQ(CamMouseOrbit::ClampAngle(row.angle, row.min, row.max), row.clamped);
    }
    // A huge angle is brought in without counting its turns one by one.
    const float huge = CamMouseOrbit::ClampAngle(1e30f, -20, 80);
    EXPECT_TRUE(huge >= -20 && huge <= 80) << huge;
}

class CamMouseOrbitTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::SetFixedDeltaTime(kStep);
        target = Engine::SceneObject::Create("Target");
        target->transform()->SetPosition({1, 0, 2});
        auto camera = Engine::SceneObject::Create("Camera");
        camera->transform()->SetRotation(Quaternion::Euler(30, 45, 0));
        // A body that physics leaves where the camera puts it.
        body = camera->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        orbit = camera->AddComponent<CamMouseOrbit>();
        orbit->target = target->transform();
        orbit->xSpeed = 5;
        orbit->ySpeed = 5;
        orbit->distSpeed = 2;
        // Damping fractions of 1 and more make each step land on its aim.
        orbit->orbitDamping = 1000;
        orbit->distDamping = 1000;
        loop.Step(kStep);
    }
    // One frame whose mouse moved so, then the physics step that reads it.
    void Move(float x, float y, float wheel = 0) {
        Input::SetAxis("Mouse X", x);
        Input::SetAxis("Mouse Y", y);
        Input::SetAxis("Mouse ScrollWheel", wheel);
        loop.Step(kStep);
        loop.Step(kStep);
    }
    void Click() {
        Input::SetMouseButton(1, true);
        loop.Step(kStep);
        Input::SetMouseButton(1, false);
        loop.Step(kStep);
    }
    bool At(float pitch, float yaw, float dist) const {
        const Quaternion rotation = Quaternion::Euler(pitch, yaw, 0);
        const Vector3 expected = target->transform()->Position() + rotation * Vector3(0, 0, -dist);
        return (orbit->transform()->Position() - expected).Magnitude() < 1e-3f &&
               Quaternion::Angle(orbit->transform()->Rotation(), rotation) < 0.05f;
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Ref<Engine::SceneObject> target;
    Engine::Rigidbody* body = nullptr;
    CamMouseOrbit* orbit = nullptr;
};

TEST_F(CamMouseOrbitTest, TheMouseTurnsAndZoomsItAroundTheTargetWithinItsLimits) {
    EXPECT_TRUE(body->FreezeRotation());
    EXPECT_NEAR(orbit->Yaw(), 45, 1e-3);
    EXPECT_NEAR(orbit->Pitch(), 30, 1e-3);
    EXPECT_TRUE(Engine::Cursor::Visible());
    EXPECT_EQ(Engine::Cursor::LockState(), Engine::CursorLockMode::None);

    Move(2, 1);
    EXPECT_NEAR(orbit->Yaw(), 55, 1e-3);
    EXPECT_NEAR(orbit->Pitch(), 25, 1e-3);
    EXPECT_TRUE(At(25, 55, 10));

    // Far past the upper pitch, and the wheel pulled far out: both stop at their limits.
    Move(0, -100, -50);
    EXPECT_NEAR(orbit->Pitch(), 80, 1e-3);
    EXPECT_FLOAT_EQ(orbit->distance, orbit->distMaxLimit);
    EXPECT_TRUE(At(80, 55, orbit->distMaxLimit));
}

TEST_F(CamMouseOrbitTest, TheRightButtonLocksItAndTheCursorAndFreesBoth) {
    Click();
    EXPECT_TRUE(orbit->locked);
    EXPECT_FALSE(Engine::Cursor::Visible());
    EXPECT_EQ(Engine::Cursor::LockState(), Engine::CursorLockMode::Locked);
    Move(4, 0);
    EXPECT_NEAR(orbit->Yaw(), 45, 1e-3);

    Click();
    EXPECT_FALSE(orbit->locked);
    EXPECT_TRUE(Engine::Cursor::Visible());
    EXPECT_EQ(Engine::Cursor::LockState(), Engine::CursorLockMode::None);
    Move(4, 0);
    EXPECT_NEAR(orbit->Yaw(), 65, 1e-3);
}

}  // namespace
