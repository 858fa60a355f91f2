// The legacy gate through real triggers: it opens for the walking character and for the car the
// player drives (its body's child collider included on the way out), and for nothing else.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "engine/vehicle/CarController.h"
#include "engine/vehicle/FirstPersonController.h"
#include "engine/vehicle/VehicleSceneManager.h"
#include "garage/legacy/GarageGate.h"
#include "testing/SteppedLoop.h"

namespace {

using Engine::SceneObject;
using Engine::Vector3;

// Length of one simulated step in seconds.
constexpr float kStep = 0.02f;

// Moves kinematic bodies through a gate's trigger and reads the animator's bool, so that the
// handlers are called by the physics and not by the test.
class GarageGateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The animator is handed a raw pointer, so the fixture's shared_ptr keeps the controller
        // alive.
        controller = Engine::AnimatorController::Create("Gate");
        // The name must match the one GarageGate sets. The tests read this bool directly, so a
        // single state without a clip is enough.
        controller->AddParameter("open", Engine::AnimatorControllerParameterType::Bool);
        controller->AddState("Closed", nullptr);
        auto gate = SceneObject::Create("Gate");
        auto* trigger = gate->AddComponent<Engine::BoxCollider>();
        // The trigger is 1 m deep and centred on the gate, so it reaches from z -0.5 to 0.5.
        trigger->SetSize({4, 4, 1});
        trigger->SetIsTrigger(true);
        animator = gate->AddComponent<Engine::Animator>();
        animator->SetController(controller.get());
        gate->AddComponent<GarageGate>()->GateAnimator = animator;
        manager = SceneObject::Create("Vehicles")->AddComponent<Engine::VehicleSceneManager>();
    }

    // A kinematic body with a small box, 3 m in front of the gate; the box sits on a child when asked.
    SceneObject* Mover(const std::string& name, bool colliderOnChild) {
        auto body = SceneObject::Create(name);
        // A 1 m box at z -3 reaches to -2.5, clear of the trigger, so the mover starts outside.
        body->transform()->SetPosition({0, 0, -3});
        body->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        // With the collider on a child, the trigger event reports the child, which has neither a
        // walking controller nor a car of its own.
        SceneObject* shape = colliderOnChild ? SceneObject::Create("Shape", body->transform()).Get() : body.Get();
        shape->AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});
        return body.Get();
    }

    // The gate's "open" after the mover reaches the gate, and after it has left again.
    std::pair<bool, bool> PassThrough(SceneObject* mover) {
        auto move = [&](float z) {
            mover->transform()->SetPosition({0, 0, z});
            loop.Step(kStep);
            loop.Step(kStep);
        };
        // At z 0 the box lies inside the trigger; at z 4 it begins at 3.5 and has left it.
        move(0);
        const bool inside = animator->GetBool("open");
        move(4);
        return {inside, animator->GetBool("open")};
    }

    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Engine::AnimatorController> controller;
    Engine::Animator* animator = nullptr;
    Engine::VehicleSceneManager* manager = nullptr;
};

TEST_F(GarageGateTest, OpensWhileTheWalkerOrTheDrivenCarIsInside) {
    // The columns after the name say what the mover carries, whether it is the active vehicle,
    // where its collider sits and whether the gate should open. The driven car with a child
    // collider expects false, because entering checks the collider's own object and not its
    // parents.
    const struct {
        const char* name;
        bool walker;
        bool car;
        bool driven;
        bool colliderOnChild;
        bool opens;
    } cases[] = {
        {"walking character", true, false, false, false, true},
        {"driven car", false, true, true, false, true},
        {"driven car, collider on a child", false, true, true, true, false},
        {"a parked car", false, true, false, false, false},
        {"a box", false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* mover = Mover(c.name, c.colliderOnChild);
        if (c.walker) mover->AddComponent<Engine::FirstPersonController>();
        Engine::CarController* car = c.car ? mover->AddComponent<Engine::CarController>() : nullptr;
        // The active vehicle is set again in each round, so a car from an earlier case does not
        // stay the driven one.
        manager->SetActivePlayerVehicle(c.driven ? car : nullptr);
        // The second value is false in each case: the gate has either closed again or not opened
        // in the first place.
        EXPECT_EQ(PassThrough(mover), std::make_pair(c.opens, false));
        // The mover is removed before the next one is built, so one body at a time passes the
        // gate.
        Engine::Object::Destroy(mover);
        loop.Step(kStep);
    }
}

TEST_F(GarageGateTest, TheDrivenCarsChildColliderClosesTheGateOnItsWayOut) {
    SceneObject* car = Mover("car", true);
    manager->SetActivePlayerVehicle(car->AddComponent<Engine::CarController>());
    // The gate is opened by hand, since this car's child collider does not open it on entry. The
    // true in the expected pair is this preset still standing while the car is inside; the false
    // comes from the exit handler finding the car among the parents.
    animator->SetBool("open", true);
    EXPECT_EQ(PassThrough(car), std::make_pair(true, false));
}

}  // namespace
