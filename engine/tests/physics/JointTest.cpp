#include <gtest/gtest.h>

#include "PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

// A floating unit box hinged at its left edge, about z.
struct Door {
    SceneObject* object;
    Rigidbody* body;
    HingeJoint* hinge;
};

Door MakeDoor(Vector3 at) {
    SceneObject* o = SceneObject::Create("door").Get();
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* hinge = o->AddComponent<HingeJoint>();
    hinge->SetAnchor({-0.5f, 0, 0});
    hinge->SetAxis({0, 0, 1});
    return {o, rb, hinge};
}

}  // namespace

TEST_F(PhysicsTest, HingeKeepsItsAngleWithinItsLimits) {
    struct Case {
        bool useLimits;
        JointLimits limits;
        float torque;
        float low, high;  // where the angle must end
    } cases[] = {
        {true, {0, 30}, 5, 27, 33},       // opens up to the upper limit
        {true, {0, 30}, -5, -3, 3},       // cannot open the other way
        {true, {-45, 10}, -5, -48, -42},  // the lower limit holds the other side
        {true, {30, 0}, 5, 27, 33},       // limits given the wrong way round are swapped
        {false, {0, 30}, 1, 60, 180},     // no limits: it swings on past
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.torque);
        Door d = MakeDoor({0, 5, 0});
        d.hinge->SetUseLimits(c.useLimits);
        d.hinge->SetLimits(c.limits);
        for (int i = 0; i < 60; ++i) {
            d.body->AddTorque({0, 0, c.torque});
            Steps(1);
        }
        EXPECT_TRUE(d.hinge->IsConnected());
        float angle = d.hinge->Angle();
        EXPECT_GE(angle, c.low);
        EXPECT_LE(angle, c.high);
        // The angle is the body's turn about the axis, and the anchor stays put.
        EXPECT_LT(Quaternion::Angle(d.object->transform()->Rotation(), Quaternion::AngleAxis(angle, {0, 0, 1})), 1.0f);
        EXPECT_TRUE(Near(d.object->transform()->TransformPoint({-0.5f, 0, 0}), {-0.5f, 5, 0}, 0.02f));
        Object::Destroy(d.object);
        Steps(1);
    }
}

TEST_F(PhysicsTest, HingeSpringTurnsTheBodyToItsTarget) {
    Door d = MakeDoor({0, 5, 0});
    d.hinge->SetUseSpring(true);
    d.hinge->SetSpring({20, 5, 40});
    Steps(250);
    EXPECT_NEAR(d.hinge->Angle(), 40, 2);
    d.hinge->SetSpring({20, 5, -10});
    Steps(250);
    EXPECT_NEAR(d.hinge->Angle(), -10, 2);
}

TEST_F(PhysicsTest, RemovingTheHingeFreesTheBody) {
    Door d = MakeDoor({0, 5, 0});
    d.hinge->SetUseLimits(true);  // limits {0, 0}: locked shut
    for (int i = 0; i < 30; ++i) {
        d.body->AddTorque({0, 0, 5});
        Steps(1);
    }
    EXPECT_LT(Quaternion::Angle(d.object->transform()->Rotation(), Quaternion::Identity()), 3.0f);
    Object::Destroy(d.hinge);
    Steps(1);
    d.body->SetUseGravity(true);
    for (int i = 0; i < 30; ++i) {
        d.body->AddTorque({0, 0, 5});
        Steps(1);
    }
    EXPECT_GT(Quaternion::Angle(d.object->transform()->Rotation(), Quaternion::Identity()), 30.0f);
    EXPECT_LT(d.object->transform()->Position().y, 4.0f);  // falling: nothing holds it up
}

TEST_F(PhysicsTest, KinematicHingedPartSwingsFromItsBodyOnceFreed) {
    // A part rides kinematically on a heavy sliding body, then is hinged to it and let go.
    Rigidbody* frame = BoxBody("frame", {-2, 5, 0});
    frame->SetMass(1000);
    frame->SetUseGravity(false);
    frame->SetFreezeRotation(true);
    frame->SetVelocity({2, 0, 0});
    Door d = MakeDoor({0, 5, 0});
    d.body->SetIsKinematic(true);
    d.object->transform()->SetParent(frame->transform());
    Steps(25);
    EXPECT_NEAR(d.object->transform()->Position().x, 1.0f, 1e-3f);
    d.hinge->SetConnectedBody(frame);
    d.hinge->SetUseLimits(true);
    d.hinge->SetLimits({-40, 0});
    d.body->SetIsKinematic(false);
    d.body->SetUseGravity(true);
    Steps(50);
    // Still on its hinge: travelling with the frame, hanging down to its lower limit.
    EXPECT_NEAR(frame->transform()->Position().x, 1.0f, 0.01f);
    EXPECT_TRUE(Near(d.object->transform()->TransformPoint({-0.5f, 0, 0}), {2.5f, 5, 0}, 0.03f));
    EXPECT_GE(d.hinge->Angle(), -42.0f);
    EXPECT_LT(d.hinge->Angle(), -30.0f);
}

TEST_F(PhysicsTest, HingeBreaksBeyondItsBreakForce) {
    Door d = MakeDoor({0, 5, 0});
    d.hinge->SetBreakForce(50);
    Ref<HingeJoint> hinge = d.hinge;
    Steps(5);
    EXPECT_TRUE(hinge);
    d.body->SetVelocity({0, 30, 0});
    Steps(2);
    EXPECT_FALSE(hinge);  // broken: the component is gone
    Steps(10);
    EXPECT_GT(d.object->transform()->Position().y, 5.5f);
}
