/*
 * Checks which contact messages are sent, to whom, in what order and with what data. ContactLog
 * components on both sides of a pair write into one shared vector, so comparing that vector checks
 * the order across objects as well as the count. The scenes are stepped until a touch begins or
 * ends, and the expected strings read as receiver, message, other object. Logs attached to the
 * floor need care in loops, since the floor outlives a pass.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "PhysicsFixture.h"
#include "testing/LogCapture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

// Throws from its enter handler, to show that one failing component does not stop delivery to the
// rest.
class Thrower : public Component, public IContactHandler {
public:
    void OnCollisionEnter(const Collision&) override { throw std::runtime_error("handler failed"); }
};

}  // namespace

TEST_F(PhysicsTest, TriggerEnterAndExitFireOnceWhenABodyPassesThrough) {
    struct Case {
        const char* name;
        bool kinematic;      // moved by its transform instead of by its velocity
        bool triggerOnBall;  // the moving body carries the trigger, the gate is solid
    } cases[] = {
        {"dynamic", false, false},           // a dynamic body flying through a static trigger
        {"kinematic", true, false},          // a kinematic body counts as a body too
        {"trigger on the body", false, true},  // a body's trigger passing a static solid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        // The gate is created before the ball, so its collider is the older one and its side comes
        // first in the expected messages.
        BoxCollider* gate = StaticBox("gate", {0, 3, 0}, {1, 2, 2});
        // Exactly one of the two colliders is a trigger in each case, so the ball passes through
        // instead of bouncing off.
        gate->SetIsTrigger(!c.triggerOnBall);
        gate->gameObject()->AddComponent<ContactLog>(&log);
        SceneObject* ball = Make("ball", {-3, 3, 0});
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        sphere->SetIsTrigger(c.triggerOnBall);
        auto* rb = ball->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetIsKinematic(c.kinematic);
        ball->AddComponent<ContactLog>(&log);
        rb->SetVelocity({5, 0, 0});
        // Both ways of moving cover 6 units in 60 steps: 5 units per second for 1.2 s, or 60 times
        // 0.1. The ball goes from x = -3 to 3 and overlaps the gate between about -0.75 and 0.75,
        // so it enters and leaves within the loop.
        for (int i = 0; i < 60; ++i) {
            if (c.kinematic) ball->transform()->SetPosition(ball->transform()->Position() + Vector3{0.1f, 0, 0});
            Steps(1);
        }
        EXPECT_GT(ball->transform()->Position().x, 2.5f);
        EXPECT_EQ(log, (std::vector<std::string>{"gate trigger-enter ball", "ball trigger-enter gate",
                                                 "gate trigger-exit ball", "ball trigger-exit gate"}));
        Object::Destroy(gate->gameObject());
        Object::Destroy(ball);
        Steps(1);
    }
}

TEST_F(PhysicsTest, CollisionReportsTheImpactVelocityContactsAndTheOtherSide) {
    SceneObject* ball = Make("ball", {0, 5.5f, 0});  // falls 5 units to the floor
    auto* sphere = ball->AddComponent<SphereCollider>();
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();
    auto* floorLog = floor->AddComponent<ContactLog>();
    // Stops on the frame that delivers the first enter. The fall takes about one second, or some
    // 50 steps, so the limit of 200 is reached only if no contact is reported.
    loop.RunUntil([&] { return !ballLog->enters.empty(); }, 200, kStep);
    ASSERT_EQ(ballLog->enters.size(), 1u);
    ASSERT_EQ(floorLog->enters.size(), 1u);
    // Speed after falling 5 units from rest: sqrt(2 * 9.81 * 5) is about 9.9. Gravity adds about
    // 0.2 per step, so the tolerance of 0.4 allows for landing a step or two off.
    const float impact = std::sqrt(2 * 9.81f * 5);
    const Collision& hit = ballLog->enters[0];
    EXPECT_NEAR(hit.relativeVelocity.y, impact, 0.4f);  // the floor's velocity minus the ball's
    EXPECT_NEAR(hit.relativeVelocity.x, 0, 1e-4f);
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_TRUE(Near(hit.contacts[0].normal, Vector3::Up(), 1e-3f));  // away from the floor, towards the ball
    EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.1f);
    EXPECT_EQ(hit.collider.Get(), static_cast<Collider*>(floor->GetComponent<BoxCollider>()));
    // The floor has a collider but no Rigidbody, so the body is null while the collider and the
    // object are still filled in.
    EXPECT_EQ(hit.rigidbody.Get(), nullptr);
    EXPECT_EQ(hit.gameObject.Get(), floor);
    EXPECT_EQ(hit.thisCollider.Get(), sphere);

    // The floor hears of the same impact from its own side: velocity and normal change sign, and
    // the other party is now the ball with its body.
    const Collision& seen = floorLog->enters[0];
    EXPECT_NEAR(seen.relativeVelocity.y, -impact, 0.4f);
    EXPECT_TRUE(Near(seen.contacts[0].normal, Vector3::Down(), 1e-3f));
    EXPECT_EQ(seen.collider.Get(), sphere);
    EXPECT_EQ(seen.rigidbody.Get(), rb);
    EXPECT_EQ(seen.gameObject.Get(), ball);
}

TEST_F(PhysicsTest, ContactThatEndsSendsOneExitUnlessTheColliderGoesAway) {
    struct Case {
        const char* name;
        // Ends the contact in the way the case describes; it runs once the box is resting on the
        // floor.
        std::function<void(Rigidbody*)> end;
        bool exits;
    } cases[] = {
        {"lifted", [](Rigidbody* b) { b->transform()->SetPosition({0, 5, 0}); }, true},  // a real separation
        {"collider disabled", [](Rigidbody* b) { b->GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"object deactivated", [](Rigidbody* b) { b->gameObject()->SetActive(false); }, false},
        {"object destroyed", [](Rigidbody* b) { Object::Destroy(b->gameObject()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        // The floor is shared by the passes, while the vector belongs to one. The floor gets a new
        // log each time, and that log is destroyed below before the vector goes out of scope.
        auto* floorLog = floor->AddComponent<ContactLog>(&log);
        Rigidbody* box = BoxBody("box", {0, 0.55f, 0});
        // Turns false when the object is destroyed, so the cleanup below skips the case that has
        // already destroyed its box.
        Ref<SceneObject> boxObject = box->gameObject();
        box->gameObject()->AddComponent<ContactLog>(&log);
        Steps(20);
        EXPECT_EQ(log, (std::vector<std::string>{"floor enter box", "box enter floor"}));
        // The box starts 0.05 above rest and lands after about five steps, leaving some fifteen of
        // the twenty for stays.
        EXPECT_GT(floorLog->stays, 10);  // every later step while touching
        log.clear();
        c.end(box);
        // The lifted box falls less than one unit from y = 5 in these 0.4 s, so it cannot land
        // again and add a second enter.
        Steps(20);
        if (c.exits)
            EXPECT_EQ(log, (std::vector<std::string>{"floor exit box", "box exit floor"}));
        else
            EXPECT_TRUE(log.empty());
        Object::Destroy(floorLog);
        if (boxObject) Object::Destroy(boxObject.Get());
        Steps(1);
    }
}

TEST_F(PhysicsTest, MessagesReachTheColliderObjectThenTheBodyObjectInPairOrder) {
    std::vector<std::string> log;
    floor->AddComponent<ContactLog>(&log);
    SceneObject* cart = Make("cart", {0, 2, 0});
    cart->AddComponent<Rigidbody>();
    cart->AddComponent<ContactLog>(&log);
    // The wheel has the collider but no body of its own, so its contacts belong to the cart's body
    // and both objects are told.
    SceneObject* wheel = SceneObject::Create("wheel", cart->transform()).Get();
    wheel->transform()->SetLocalPosition({0, -0.5f, 0});
    wheel->AddComponent<SphereCollider>();
    wheel->AddComponent<ContactLog>(&log);
    Steps(60);
    // The floor's collider is older (lower id): its side hears first; then the wheel, then its body.
    EXPECT_EQ(log, (std::vector<std::string>{"floor enter wheel", "wheel enter floor", "cart enter floor"}));
}

TEST_F(PhysicsTest, FailingHandlerIsLoggedAndTheOthersStillHear) {
    Testing::LogCapture logs;
    Rigidbody* box = BoxBody("box", {0, 0.55f, 0});
    box->gameObject()->AddComponent<Thrower>();
    // Sits behind the thrower on the same object and must still receive its enter.
    auto* after = box->gameObject()->AddComponent<ContactLog>();
    Steps(20);
    EXPECT_EQ(after->enters.size(), 1u);
    EXPECT_EQ(logs.Count(LogType::Exception, "handler failed"), 1);
}
