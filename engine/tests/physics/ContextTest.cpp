// The physics world lives and dies with the engine context.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "testing/EngineContext.h"

using namespace Engine;
using namespace PhysicsTesting;

TEST_F(PhysicsTest, ANewContextStartsWithAnEmptyWorldAtTheDefaults) {
    Physics::SetGravity({0, -1, 0});
    Physics::IgnoreLayerCollision(8, 9);
    BoxBody("box", {0, 5, 0});
    Steps(5);

    Testing::ResetEngine();

    EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0}));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    // Neither the old floor nor the old box is left to hit.
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, Vector3::Down(), hit, 20));
    // The new world steps: a new body falls.
    Rigidbody* fresh = BoxBody("fresh", {0, 5, 0});
    Steps(10);
    EXPECT_LT(fresh->transform()->Position().y, 4.9f);
}
