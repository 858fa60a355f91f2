/*
 * Supplies physics tests with a ready world, short builders for bodies and colliders, and a
 * recorder for contact messages. SetUp places the floor before each test body runs; the test then
 * adds objects with Make, BoxBody or StaticBox and advances the loop with Steps. A ContactLog
 * attached to an object keeps what it hears in its own members and can also write to a vector
 * owned by the test.
 */
#pragma once
// One world with a floor (top face at y = 0), stepped one fixed step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "testing/SteppedLoop.h"

namespace PhysicsTesting {

using namespace Engine;

// Writes every contact message it hears as "<own object> <message> <other object>".
class ContactLog : public Component, public IContactHandler {
public:
    // The vector is not owned and must outlive the messages written to it. With null, enters and
    // stays are still recorded.
    explicit ContactLog(std::vector<std::string>* out = nullptr) : out_(out) {}
    void OnTriggerEnter(Collider& other) override { Note("trigger-enter", other.Name()); }
    void OnTriggerExit(Collider& other) override { Note("trigger-exit", other.Name()); }
    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        Note("enter", c.collider->Name());
    }
    void OnCollisionStay(const Collision& c) override {
        ++stays;
        Note("stay", c.collider->Name());
    }
    void OnCollisionExit(const Collision& c) override { Note("exit", c.collider->Name()); }

    std::vector<Collision> enters;
    int stays = 0;
    // Stays arrive on every step of a touch and would swamp an exact comparison, so they are
    // counted but not written unless this is set.
    bool logStays = false;

private:
    void Note(const char* what, const std::string& other) {
        if (out_ && (logStays || std::string(what) != "stay")) out_->push_back(Name() + " " + what + " " + other);
    }
    std::vector<std::string>* out_;
};

// The tolerance bounds the distance between the points, not the difference on each axis.
inline bool Near(Vector3 a, Vector3 b, float tol) { return Vector3::Distance(a, b) <= tol; }

class PhysicsTest : public ::testing::Test {
protected:
    // Seconds per step, so 50 steps make one second.
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        // Centred half a unit down and one unit thick, which puts the top at 0; it reaches 20
        // units from the origin along x and z.
        floor = SceneObject::Create("floor").Get();
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }

    // n frames of exactly one fixed step each.
    void Steps(int n) { loop.Frames(n, kStep); }

    // The returned pointer does not own the object, which stays in the scene until it is
    // destroyed.
    SceneObject* Make(const std::string& name, Vector3 position) {
        SceneObject* o = SceneObject::Create(name).Get();
        o->transform()->SetPosition(position);
        return o;
    }
    // A unit box with a dynamic (or kinematic) body.
    Rigidbody* BoxBody(const std::string& name, Vector3 position, bool kinematic = false) {
        SceneObject* o = Make(name, position);
        o->AddComponent<BoxCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        return rb;
    }
    // Without a Rigidbody the collider is static. The collider is returned; its object is reached
    // through gameObject().
    BoxCollider* StaticBox(const std::string& name, Vector3 position, Vector3 size = Vector3::One()) {
        auto* c = Make(name, position)->AddComponent<BoxCollider>();
        c->SetSize(size);
        return c;
    }

    Testing::SteppedLoop loop;
    // Set in SetUp, so a derived fixture with its own SetUp must call this one first.
    SceneObject* floor = nullptr;
};

}  // namespace PhysicsTesting
