#pragma once
// Garage characters in a started scene with the framework's managers: the director and employees
// as the garage scenes carry them (an entity with its wrapper on the root, the animator on a
// "Model" child), their controllers, and the employees' placement as the career will send it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/DirectorWrapper.h"
#include "career/EmployerWrapper.h"
#include "career/model/EmployersSceneUpdatedEvent.h"
#include "engine/core/SceneObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "framework/events/EventsExtensions.h"
#include "framework/testing/StarterScene.h"
#include "garage/AnimationEvents.h"
#include "garage/EntityShare.h"
#include "garage/SceneEntityHandlingAnimationEnd.h"
#include "testing/SteppedLoop.h"

namespace GarageTesting {

using Engine::AnimatorControllerParameterType;
using Engine::SceneObject;
using Engine::Vector3;

class GarageCharactersTest : public ::testing::Test {
protected:
    static constexpr int kScene = 2;

    void SetUp() override {
        FrameworkTesting::StarterScene scene;
        scene.Register(kScene);
        FrameworkTesting::LoadStarterScene(kScene);
        loop.Step();
    }

    // Idle and Walking loop; Action (1 s) plays once. Each state is entered on its trigger.
    static std::shared_ptr<Engine::AnimatorController> DirectorController() {
        auto controller = Engine::AnimatorController::Create("Director");
        for (const char* trigger : {"Action", "Idle", "Walking"})
            controller->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Random", AnimatorControllerParameterType::Int);
        controller->AddState("Idle", Engine::AnimationClip::Create("DirectorIdle", 2, true));
        controller->AddState("Walking", Engine::AnimationClip::Create("DirectorWalk", 1, true));
        controller->AddState("Action", Engine::AnimationClip::Create("DirectorAction", 1));
        for (const char* state : {"Action", "Idle", "Walking"})
            controller->AddAnyStateTransition(state, {Engine::AnimatorCondition::Trigger(state)});
        return controller;
    }

    // A short opening clip, then the triggers' states, each clip playing once.
    static std::shared_ptr<Engine::AnimatorController> EmployeeController(const std::vector<std::string>& triggers) {
        auto controller = Engine::AnimatorController::Create("Employee");
        for (const auto& trigger : triggers) controller->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
        controller->AddState("Start", Engine::AnimationClip::Create("EmployeeStart", 0.5f));
        for (const auto& trigger : triggers) {
            controller->AddState(trigger, Engine::AnimationClip::Create("Employee" + trigger, 1));
            controller->AddAnyStateTransition(trigger, {Engine::AnimatorCondition::Trigger(trigger)});
        }
        return controller;
    }

    template <class W>
    W* Character(const std::string& name, Vector3 position, Engine::AnimatorController* controller) {
        auto root = SceneObject::Create(name);
        root->transform()->SetPosition(position);
        auto* entity = root->AddComponent<Boltwick::Animation::SceneEntityHandlingAnimationEnd>();
        entity->autoInitialize = true;
        auto* animator = SceneObject::Create("Model", root->transform())->AddComponent<Engine::Animator>();
        if (controller != nullptr) animator->SetController(controller);
        entity->Validate();
        auto* wrapper = root->AddComponent<W>();
        wrapper->animator = animator;
        return wrapper;
    }

    // The director, started at once: its patrol begins as it is made.
    Boltwick::Career::EntityWrappers::DirectorWrapper* Director(Vector3 position) {
        directorController = DirectorController();
        auto* wrapper = Character<Boltwick::Career::EntityWrappers::DirectorWrapper>("Director", position,
                                                                                     directorController.get());
        auto* agent = wrapper->gameObject()->AddComponent<Engine::NavMeshAgent>();
        agent->SetSpeed(4);
        wrapper->navMeshAgent = agent;
        loop.Step();
        return wrapper;
    }

    Boltwick::Career::EntityWrappers::EmployerWrapper* Employee(const std::string& name, Vector3 position) {
        return Character<Boltwick::Career::EntityWrappers::EmployerWrapper>(name, position, nullptr);
    }

    static std::shared_ptr<Halcyra::Entities::IEntity> EntityOf(Engine::Component* wrapper) {
        return Boltwick::Garage::EntityShare::Of(
            wrapper->gameObject()->GetComponent<Framework::Entities::SceneEntity>());
    }

    // As the employees' placement will: each gets its place's controller, then the scene is told.
    void Place(const std::vector<Boltwick::Career::EntityWrappers::EmployerWrapper*>& employees,
               const std::shared_ptr<Engine::AnimatorController>& controller) {
        for (auto* employee : employees)
            EntityOf(employee)->SendEvent(Boltwick::Animation::SetAnimationControllerEvent{controller.get()});
        Halcyra::Extensions::EventsExtensions::SendGlobalEvent(this, Boltwick::Career::EmployersSceneUpdatedEvent{});
    }

    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Engine::AnimatorController> directorController;
};

}  // namespace GarageTesting
