// Poses written by code reach the physics world at the next step wherever in the hierarchy they
// are written, and a step looks only at what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsFixture.h"

using namespace Engine;
using namespace PhysicsTesting;

namespace {

// The height where a ray straight down onto (x, z) meets c; NaN when it meets something else first.
float TopOf(const Collider* c, Vector3 at) {
    RaycastHit hit;
    if (!Physics::Raycast({at.x, 20, at.z}, Vector3::Down(), hit, 40) || hit.collider.Get() != c) return NAN;
    return hit.point.y;
}

}  // namespace

class TransformSyncTest : public PhysicsTest {
protected:
    // grand > parent > {prop: a static unit box at the parent's origin; cart: a kinematic unit box
    // 3 along x, with a wheel (a sphere of radius 0.25 in the cart's compound) 2 ahead of it}.
    // elsewhere is a root at (10, 5, 0). All of it hangs at height 5, clear of the floor.
    struct Rig {
        SceneObject* grand = nullptr;
        SceneObject* parent = nullptr;
        SceneObject* elsewhere = nullptr;
        BoxCollider* prop = nullptr;
        Rigidbody* cart = nullptr;
        SphereCollider* wheel = nullptr;
    };

    Rig Build() {
        Rig r;
        r.grand = Make("grand", {0, 5, 0});
        r.parent = SceneObject::Create("parent", r.grand->transform()).Get();
        r.prop = SceneObject::Create("prop", r.parent->transform())->AddComponent<BoxCollider>();
        SceneObject* cart = SceneObject::Create("cart", r.parent->transform()).Get();
        cart->transform()->SetLocalPosition({3, 0, 0});
        cart->AddComponent<BoxCollider>();
        r.cart = cart->AddComponent<Rigidbody>();
        r.cart->SetIsKinematic(true);
        SceneObject* wheel = SceneObject::Create("wheel", cart->transform()).Get();
        wheel->transform()->SetLocalPosition({0, 0, 2});
        r.wheel = wheel->AddComponent<SphereCollider>();
        r.wheel->SetRadius(0.25f);
        r.elsewhere = Make("elsewhere", {10, 5, 0});
        return r;
    }
};

TEST_F(TransformSyncTest, WritesAnywhereAboveAColliderOrBodyReachItAtTheNextStep) {
    struct Case {
        const char* what;
        std::function<void(Rig&)> write;
        Vector3 prop;  // centre of the prop's box
        float propHalf;
        Vector3 cart;  // the cart's body
        Vector3 wheel;
        float wheelRadius;
    } cases[] = {
        {"prop moved", [](Rig& r) { r.prop->transform()->SetLocalPosition({0, 0, -3}); },
         {0, 5, -3}, 0.5f, {3, 5, 0}, {3, 5, 2}, 0.25f},  // a child under an unmoved parent
        {"cart moved", [](Rig& r) { r.cart->transform()->SetLocalPosition({3, 0, -3}); },
         {0, 5, 0}, 0.5f, {3, 5, -3}, {3, 5, -1}, 0.25f},  // a body under an unmoved parent, with its compound
        {"wheel moved", [](Rig& r) { r.wheel->transform()->SetLocalPosition({0, 0, -2}); },
         {0, 5, 0}, 0.5f, {3, 5, 0}, {3, 5, -2}, 0.25f},  // a compound child under an unmoved body
        {"parent moved", [](Rig& r) { r.parent->transform()->SetPosition({1, 5, 0}); },
         {1, 5, 0}, 0.5f, {4, 5, 0}, {4, 5, 2}, 0.25f},  // a parent's move reaches every body and collider below
        {"grand turned", [](Rig& r) { r.grand->transform()->SetEulerAngles({0, 90, 0}); },
         {0, 5, 0}, 0.5f, {0, 5, -3}, {2, 5, -3}, 0.25f},  // two levels up, a turn
        {"parent scaled", [](Rig& r) { r.parent->transform()->SetLocalScale({2, 2, 2}); },
         {0, 5, 0}, 1.0f, {6, 5, 0}, {6, 5, 4}, 0.5f},  // a scale above resizes and moves what is below
        {"cart scaled", [](Rig& r) { r.cart->transform()->SetLocalScale({2, 2, 2}); },
         {0, 5, 0}, 0.5f, {3, 5, 0}, {3, 5, 4}, 0.5f},  // a body's own scale reaches its compound
        {"prop reparented", [](Rig& r) { r.prop->transform()->SetParent(r.elsewhere->transform(), false); },
         {10, 5, 0}, 0.5f, {3, 5, 0}, {3, 5, 2}, 0.25f},  // a new parent with the local pose kept
        {"cart reparented", [](Rig& r) { r.cart->transform()->SetParent(r.elsewhere->transform(), false); },
         {0, 5, 0}, 0.5f, {13, 5, 0}, {13, 5, 2}, 0.25f},  // a body taken to a new parent, wheel and all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig = Build();
        Steps(1);
        c.write(rig);
        Steps(1);
        EXPECT_NEAR(TopOf(rig.prop, c.prop), c.prop.y + c.propHalf, 1e-3f);
        Vector3 cart = rig.cart->Position();
        EXPECT_TRUE(Near(cart, c.cart, 1e-3f)) << cart.x << ", " << cart.y << ", " << cart.z;
        EXPECT_NEAR(TopOf(rig.wheel, c.wheel), c.wheel.y + c.wheelRadius, 1e-3f);
        Object::Destroy(rig.grand);
        Object::Destroy(rig.elsewhere);
        Steps(1);
    }
}

TEST_F(PhysicsTest, SleepingBodyWakesWhereCodeWritesItsPoseAndOnlyThen) {
    struct Case {
        const char* what;
        std::function<void(Transform& sleeper, Transform& holder, Transform& neighbour)> write;
        bool wakes;
        Vector3 at;  // the sleeper's body after the step, to within a step's fall
        float yaw;
    } cases[] = {
        {"moved", [](Transform& s, Transform&, Transform&) { s.SetPosition({0, 2, 0}); },
         true, {0, 2, 0}, 0},  // a pose written by code wakes the body there
        {"turned", [](Transform& s, Transform&, Transform&) { s.SetLocalRotation(Quaternion::Euler(0, 45, 0)); },
         true, {0, 0.5f, 0}, 45},  // so does a rotation
        {"parent moved", [](Transform&, Transform& h, Transform&) { h.SetPosition({0, 1, 0}); },
         true, {0, 1.5f, 0}, 0},  // and a move of its parent
        {"same pose written", [](Transform& s, Transform&, Transform&) { s.SetPosition(s.Position()); },
         false, {0, 0.5f, 0}, 0},  // a write that moves nothing leaves it asleep
        {"sibling moved", [](Transform&, Transform&, Transform& n) { n.SetPosition({3, 2, 0}); },
         false, {0, 0.5f, 0}, 0},  // a write next to it leaves it asleep
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* holder = Make("holder", {0, 0, 0});
        Rigidbody* sleeper = BoxBody("sleeper", {0, 0.5f, 0});
        sleeper->transform()->SetParent(holder->transform());
        Rigidbody* neighbour = BoxBody("neighbour", {3, 0.5f, 0});
        neighbour->transform()->SetParent(holder->transform());
        Rigidbody* flat = BoxBody("flat", {-3, 0.5f, 0});
        Steps(150);
        ASSERT_TRUE(sleeper->IsSleeping());
        ASSERT_TRUE(flat->IsSleeping());
        const uint32_t flatVersion = flat->transform()->Version();

        c.write(*sleeper->transform(), *holder->transform(), *neighbour->transform());
        const uint32_t written = sleeper->transform()->Version();
        Steps(1);

        EXPECT_EQ(!sleeper->IsSleeping(), c.wakes);
        EXPECT_TRUE(Near(sleeper->Position(), c.at, 0.01f)) << sleeper->Position().y;
        EXPECT_LT(Quaternion::Angle(sleeper->Rotation(), Quaternion::Euler(0, c.yaw, 0)), 0.5f);
        // Left asleep, nothing wrote its pose back.
        if (!c.wakes) {
            EXPECT_EQ(sleeper->transform()->Version(), written);
        }
        // A body nobody wrote stays asleep and untouched.
        EXPECT_TRUE(flat->IsSleeping());
        EXPECT_EQ(flat->transform()->Version(), flatVersion);
        Object::Destroy(holder);
        Object::Destroy(flat->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, TransformWrittenAndDestroyedBetweenTwoStepsIsLeftOut) {
    SceneObject* rack = Make("rack", {0, 0.5f, 5});
    SceneObject* shelf = SceneObject::Create("shelf", rack->transform()).Get();
    shelf->AddComponent<BoxCollider>();
    BoxCollider* wall = StaticBox("wall", {0, 0.5f, 10});
    Steps(1);
    // No step in this frame: the writes are still listed when the objects go at its end.
    Time::SetTimeScale(0);
    shelf->transform()->SetLocalPosition({0, 0, 1});
    rack->transform()->SetPosition({0, 0.5f, 6});
    Object::Destroy(rack);
    wall->transform()->SetPosition({0, 0.5f, 8});
    Steps(1);
    Time::SetTimeScale(1);
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.5f, 2}, Vector3::Forward(), hit, 20));
    EXPECT_EQ(hit.collider.Get(), wall);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}
