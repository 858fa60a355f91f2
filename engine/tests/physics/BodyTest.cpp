/*
 * Drops, pushes, teleports, spins and copies rigid bodies in the fixture's world and checks where
 * they end up. The tests place objects, advance time with Steps at 0.02 s a step, then compare
 * transforms, bodies and ray hits with hand-worked values. Changes made through a transform or a
 * setter reach the simulation when the next step runs, so checks on simulated results come after a
 * Steps call. Loops that reuse the world destroy their box and step once before the next pass.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "testing/LogCapture.h"

using namespace Engine;
using namespace PhysicsTesting;

TEST_F(PhysicsTest, BoxDroppedOnTheFloorComesToRestOnIt) {
    // The unit box has its centre half a unit above its underside, so at rest on the floor it
    // reads y = 0.5. Four seconds leave time to land, settle and fall asleep.
    Rigidbody* box = BoxBody("box", {0, 3, 0});
    Steps(200);
    EXPECT_NEAR(box->transform()->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.02f);
    EXPECT_LT(box->Velocity().Magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->transform()->Rotation(), Quaternion::Identity()), 1.0f);
    // At rest it sleeps, and wakes when what held it up goes away.
    EXPECT_TRUE(box->IsSleeping());
    // A sleeping body is not moved by gravity, so losing its support has to wake it. In 20 steps
    // (0.4 s) free fall covers about 0.78, taking the box from 0.5 to roughly -0.28, well under
    // the 0.2 checked below.
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    Steps(20);
    EXPECT_FALSE(box->IsSleeping());
    EXPECT_LT(box->transform()->Position().y, 0.2f);
}

TEST_F(PhysicsTest, FreezeRotationKeepsAToppledBoxFromTurning) {
    for (bool freeze : {true, false}) {
        SCOPED_TRACE(freeze);
        Rigidbody* box = BoxBody("box", {0, 2, 0});
        box->transform()->SetRotation(Quaternion::Euler(0, 0, 30));  // lands on an edge
        box->SetFreezeRotation(freeze);
        Steps(100);
        // The turn is measured in degrees from the starting tilt, not from upright. A box that
        // tips onto its nearest face turns by about 30, while a frozen one stays near 0.
        float turned = Quaternion::Angle(box->transform()->Rotation(), Quaternion::Euler(0, 0, 30));
        if (freeze)
            EXPECT_LT(turned, 0.1f);
        else
            EXPECT_GT(turned, 20.0f);  // tipped over onto a face
        Object::Destroy(box->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
    Rigidbody* box = BoxBody("box", {0, 0.5f, 0});
    Rigidbody* pusher = BoxBody("pusher", {-2, 0.5f, 0}, true);
    Steps(10);
    // Moving 0.05 before each single step gives the solver a steady push; one jump of 3 units
    // would put the pusher past the box instead. At x = 1 its leading face is at 1.5, which puts
    // the box's centre near 2.
    for (int i = 0; i < 60; ++i) {
        pusher->transform()->SetPosition(pusher->transform()->Position() + Vector3{0.05f, 0, 0});
        Steps(1);
    }
    // The pusher ends at x = 1: the box was shoved ahead of it.
    EXPECT_GT(box->transform()->Position().x, 1.9f);
    // Neither gravity nor the contact moved the kinematic body.
    EXPECT_NEAR(pusher->transform()->Position().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(pusher->transform()->Position().y, 0.5f);
    // A kinematic body's velocity follows from how far its transform moved in the step: 0.05 /
    // 0.02 s = 2.5 units per second.
    EXPECT_NEAR(pusher->Velocity().x, 0.05f / kStep, 0.01f);
}

TEST_F(PhysicsTest, NothingStepsAtTimeScaleZero) {
    std::vector<std::string> log;
    // The box starts 0.1 above its resting height, so even one step at time scale zero would show
    // up in the exact position comparison.
    Rigidbody* box = BoxBody("box", {0, 0.6f, 0});
    box->gameObject()->AddComponent<ContactLog>(&log);
    Time::SetTimeScale(0);
    Steps(50);
    EXPECT_EQ(box->transform()->Position(), (Vector3{0, 0.6f, 0}));
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1);
    Steps(50);
    EXPECT_NEAR(box->transform()->Position().y, 0.5f, 0.02f);
    // One enter is expected although the box touches the floor for many steps, because ContactLog
    // leaves stay messages out of the list by default.
    EXPECT_EQ(log, (std::vector<std::string>{"box enter floor"}));
}

TEST_F(PhysicsTest, TransformsMovedByCodeReachBodiesAndStaticColliders) {
    Rigidbody* box = BoxBody("box", {0, 0.5f, 0});
    BoxCollider* wall = StaticBox("wall", {0, 0.5f, 5});
    Steps(60);
    // Both objects are moved after the world has already been running, so the new poses must
    // replace ones the simulation holds. One step must be enough for the dynamic body and for the
    // collider that has no body.
    box->transform()->SetPosition({3, 4, 0});
    wall->transform()->SetPosition({0, 0.5f, 8});
    Steps(1);
    EXPECT_NEAR(box->Position().x, 3.0f, 1e-4f);
    EXPECT_GT(box->Position().y, 3.9f);  // teleported, then falling from there
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 2}, Vector3::Forward(), hit));
    EXPECT_EQ(hit.collider.Get(), wall);
    // The wall's near face is at z = 8 - 0.5 = 7.5, and the ray starts at z = 2, which gives 5.5.
    // A collider left at its old place would give 2.5.
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    Steps(120);
    EXPECT_NEAR(box->transform()->Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsTest, VelocitiesAreWorldSpaceWithAngularInRadiansPerSecond) {
    SceneObject* o = Make("spinner", {0, 5, 0});
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // With gravity and angular drag off, nothing slows the spin or pulls the ball down, so one
    // second at PI / 2 radians gives a quarter turn and one unit of travel along x.
    rb->SetAngularDrag(0);
    rb->SetVelocity({1, 0, 0});
    rb->SetAngularVelocity({0, Mathf::PI / 2, 0});
    Steps(50);  // one second
    EXPECT_TRUE(Near(o->transform()->Position(), {1, 5, 0}, 1e-3f));
    EXPECT_LT(Quaternion::Angle(o->transform()->Rotation(), Quaternion::Euler(0, 90, 0)), 0.5f);
    EXPECT_TRUE(Near(rb->AngularVelocity(), {0, Mathf::PI / 2, 0}, 1e-4f));
}

TEST_F(PhysicsTest, CollidersUnderOneBodyFormItsCompound) {
    // A bar on two feet: the feet are child objects, their colliders belong to the root's body.
    SceneObject* bar = Make("bar", {0, 3, 0});
    // The body is added before the child objects exist, so colliders added later further down the
    // hierarchy must still join it.
    auto* rb = bar->AddComponent<Rigidbody>();
    SceneObject* left = SceneObject::Create("left", bar->transform()).Get();
    left->transform()->SetLocalPosition({-1, -0.5f, 0});
    auto* leftBox = left->AddComponent<BoxCollider>();
    SceneObject* right = SceneObject::Create("right", bar->transform()).Get();
    right->transform()->SetLocalPosition({1, -0.5f, 0});
    right->transform()->SetLocalScale({1, 1, 1});
    auto* rightBox = right->AddComponent<BoxCollider>();
    rightBox->SetCenter({0, 0, 0});
    Steps(150);
    // Standing on both feet, level: the feet's bottoms are 1 below the bar.
    EXPECT_NEAR(bar->transform()->Position().y, 1.0f, 0.03f);
    EXPECT_LT(Quaternion::Angle(bar->transform()->Rotation(), Quaternion::Identity()), 1.0f);
    EXPECT_EQ(leftBox->AttachedRigidbody(), rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 5, 0}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider.Get(), rightBox);
    EXPECT_EQ(hit.AttachedRigidbody(), rb);
    // The hit names the child that carries the collider, while AttachedRigidbody names the body on
    // the root; the two differ for a compound.
    EXPECT_EQ(hit.GameObject(), right);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhetherCollidersMeet) {
    struct Case {
        bool ignore;
        bool restsOnFloor;
    } cases[] = {
        {false, true},  // layers 0 and 5 collide by default
        {true, false},  // ignored: the box falls through the floor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ignore);
        Physics::IgnoreLayerCollision(0, 5, c.ignore);
        // Written as (0, 5) and read as (5, 0): the order of the two layers must not matter.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(5, 0), c.ignore);
        Rigidbody* box = BoxBody("box", {0, 2, 0});
        box->gameObject()->SetLayer(5);
        Steps(100);
        // After two seconds a resting box is at 0.5 and one that fell through is near -17, so 0.4
        // separates the cases clearly.
        EXPECT_EQ(box->transform()->Position().y > 0.4f, c.restsOnFloor);
        Object::Destroy(box->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, NonConvexMeshIsIgnoredOnADynamicBodyAndWorksOnAKinematicOne) {
    Testing::LogCapture logs;
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
    // The winding turns both triangles' front faces up, towards the rays cast down from y = 5.
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    SceneObject* o = Make("plate", {0, 2, 0});
    auto* mc = o->AddComponent<MeshCollider>();
    mc->SetSharedMesh(mesh);
    auto* rb = o->AddComponent<Rigidbody>();
    Steps(1);
    EXPECT_EQ(logs.Count(LogType::Error, "non-convex mesh collider on dynamic body 'plate'"), 1);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit, 10, Physics::AllLayers & ~1u));
    // With the floor's layer included, the ray goes through the plate's place at y = 2 and reaches
    // the floor, which shows that the rejected mesh is absent from queries too.
    EXPECT_EQ(Physics::Raycast({0, 5, 0}, Vector3::Down(), hit) ? hit.collider.Get() : nullptr,
              static_cast<Collider*>(floor->GetComponent<BoxCollider>()));
    Steps(60);
    EXPECT_LT(o->transform()->Position().y, -1);  // nothing held it

    // Switching the same body to kinematic must bring its mesh collider into the world without
    // adding the collider or the mesh again.
    rb->SetIsKinematic(true);
    o->transform()->SetPosition({0, 2, 0});
    Steps(1);
    ASSERT_TRUE(Physics::Raycast({0.5f, 5, 0.5f}, Vector3::Down(), hit));
    EXPECT_EQ(hit.collider.Get(), mc);
    EXPECT_EQ(hit.AttachedRigidbody(), rb);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // The total is still one: the error is not repeated on later steps, and the kinematic switch
    // adds none.
    EXPECT_EQ(logs.Count(LogType::Error), 1);
}

TEST_F(PhysicsTest, CopiedBodyIsSimulatedOnItsOwn) {
    Rigidbody* box = BoxBody("box", {0, 3, 0});
    box->SetVelocity({2, 0, 0});
    Ref<SceneObject> copy = Instantiate(box->gameObject());
    // Five units apart in z, the copy and the original cannot touch, so a difference in their
    // motion comes from their own state.
    copy->transform()->SetPosition({0, 6, 5});
    auto* copyBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copyBody, nullptr);
    EXPECT_EQ(copyBody->Velocity(), (Vector3{2, 0, 0}));
    // The copy starts with the original's velocity. Clearing it must leave the original moving: 2
    // units per second for 0.2 s is 0.4, above the 0.3 checked.
    copyBody->SetVelocity({0, 0, 0});
    Steps(10);
    EXPECT_GT(box->transform()->Position().x, 0.3f);
    EXPECT_NEAR(copy->transform()->Position().x, 0, 1e-4f);
    EXPECT_LT(copy->transform()->Position().y, 6);
    Steps(200);
    EXPECT_NEAR(copy->transform()->Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(copy->transform()->Position().z, 5, 0.02f);
}
