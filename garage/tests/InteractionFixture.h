#pragma once
// The walk mode's interaction on real physics: equipment objects with a trigger (the scene entity
// turns its contacts into the trigger events) and a walking player on a kinematic body, moved by
// fixed steps; the menu's interaction data and system in a started scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/entities/SceneEntity.h"
#include "framework/testing/StarterScene.h"
#include "garage/DataInteraction.h"
#include "garage/EntityShare.h"
#include "garage/EquipmentWrapper.h"
#include "garage/InteractionSystem.h"
#include "garage/model/GarageInteractionEvents.h"
#include "garage/tests/GarageTestSupport.h"
#include "testing/SteppedLoop.h"

namespace GarageTesting {

using Engine::SceneObject;
using Engine::Vector3;
using Halcyra::Entities::IEntity;

// The events of one bus in order: "enter <entity name>" and "stop <entity name>".
struct InteractionJournal : public Halcyra::IListen<Boltwick::Garage::PreInteractEvent>,
                            public Halcyra::IListen<Boltwick::Garage::PreInteractStopEvent>,
                            public std::enable_shared_from_this<InteractionJournal> {
    void handleCallback(Boltwick::Garage::PreInteractEvent event) override { Note("enter", event.Value); }
    void handleCallback(Boltwick::Garage::PreInteractStopEvent event) override { Note("stop", event.Value); }
    void Note(const char* what, const std::shared_ptr<IEntity>& entity) {
        auto* object = dynamic_cast<Engine::Component*>(entity.get());
        lines.push_back(std::string(what) + " " + (object != nullptr ? object->gameObject()->Name() : "-"));
    }
    std::vector<std::string> lines;
};

class InteractionTest : public ::testing::Test {
protected:
    static constexpr int kScene = 2;
    static constexpr float kStep = 0.02f;

    // Data after the interaction data, systems after the interaction system.
    virtual void AddData(Halcyra::Core&) {}
    virtual void AddSystems(Halcyra::Core&) {}

    void SetUp() override {
        FrameworkTesting::StarterScene scene;
        scene.Data = [this](Halcyra::Core& core) {
            core.Add<Boltwick::Garage::DataInteraction>();
            AddData(core);
        };
        scene.Systems = [this](Halcyra::Core& core) {
            core.Add<Boltwick::Garage::Systems::InteractionSystem>();
            AddSystems(core);
            global = std::make_shared<InteractionJournal>();
            Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<Boltwick::Garage::PreInteractEvent>(global);
            Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<Boltwick::Garage::PreInteractStopEvent>(global);
        };
        auto* core = LoadScene(kScene, scene);
        ASSERT_NE(core, nullptr);
        loop.Step();
    }

    // An equipment object with a 2 m trigger, interacting itself unless told otherwise.
    SceneObject* Equipment(const std::string& name, Vector3 position, bool interactor = true) {
        auto object = SceneObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<Framework::Entities::SceneEntity>()->autoInitialize = true;
        auto* trigger = object->AddComponent<Engine::BoxCollider>();
        trigger->SetSize({2, 2, 2});
        trigger->SetIsTrigger(true);
        object->AddComponent<Halcyra::CollisionComponent>();
        if (interactor) object->AddComponent<Boltwick::Garage::Wrappers::DataInteractorWrapper>();
        object->AddComponent<Boltwick::Garage::EntityWrappers::EquipmentWrapper>()->dataInteractable->Collider = trigger;
        return object.Get();
    }

    // A body on a kinematic body, interacting unless told otherwise.
    SceneObject* Walker(const std::string& name, Vector3 position, bool interactor = true) {
        auto object = SceneObject::Create(name);
        object->transform()->SetPosition(position);
        object->AddComponent<Framework::Entities::SceneEntity>()->autoInitialize = true;
        auto* body = object->AddComponent<Engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        object->AddComponent<Engine::CapsuleCollider>()->SetRadius(0.3f);
        if (interactor) object->AddComponent<Boltwick::Garage::Wrappers::DataInteractorWrapper>();
        return object.Get();
    }

    static std::shared_ptr<IEntity> EntityOf(SceneObject* object) {
        return Boltwick::Garage::EntityShare::Of(object->GetComponent<Framework::Entities::SceneEntity>());
    }

    // The events on an object's own bus from now on.
    std::shared_ptr<InteractionJournal> Own(SceneObject* object) {
        auto journal = std::make_shared<InteractionJournal>();
        auto entity = EntityOf(object);
        entity->ListenEvent<Boltwick::Garage::PreInteractEvent>(journal);
        entity->ListenEvent<Boltwick::Garage::PreInteractStopEvent>(journal);
        return journal;
    }

    // Walks the object along z to the point, 0.25 m per fixed step.
    void WalkTo(SceneObject* object, float z) {
        Engine::Transform* t = object->transform();
        while (std::abs(t->Position().z - z) > 1e-4f) {
            const float dz = std::clamp(z - t->Position().z, -0.25f, 0.25f);
            t->SetPosition(t->Position() + Vector3{0, 0, dz});
            loop.Step(kStep);
        }
        loop.Step(kStep);
    }

    std::shared_ptr<IEntity> Current() const {
        return Halcyra::Core::Get<Boltwick::Garage::DataInteraction>()->CurrentObj.Get();
    }

    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<InteractionJournal> global;
};

}  // namespace GarageTesting
