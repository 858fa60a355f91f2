/*
 * The garage's people are built in code here, and equipment is made to react to the walking
 * player. BuildCharacter gives a root its entity, trigger and animated model, then branches: the
 * director also gets a navigation agent, the others a plain employee wrapper. Characters reach a
 * scene by two ways, through factory nodes from AddSpawnNodes or as one placed copy from
 * AddDirector, and both register the templates first. InteractionTrigger is shared by characters
 * and equipment, so both meet the player in the same manner.
 */
#include "game/scenes/GarageCharacters.h"

#include <algorithm>
#include <string>

#include "career/DirectorWrapper.h"
#include "career/EmployerWrapper.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "engine/render/AnimatorController.h"
#include "framework/factories/FactorySpawn.h"
#include "game/scenes/GarageWalkMode.h"
#include "garage/DataInteraction.h"
#include "garage/EquipmentWrapper.h"
#include "garage/SceneEntityHandlingAnimationEnd.h"

namespace Boltwick::Game::GarageCharacters {

namespace {

using Engine::AnimationClip;
using Engine::AnimatorCondition;
using Engine::AnimatorConditionMode;
using Engine::AnimatorControllerParameterType;
using Engine::SceneObject;
using Halcyra::Enums::ObjectsId;

// Each id listed here gets a template and a spawn node, and needs its own case in TemplateName.
// All but kDirector are built as employees.
constexpr ObjectsId kCharacters[] = {ObjectsId::EmployerKestro, ObjectsId::EmployerBimon, ObjectsId::EmployerGorven,
                                     ObjectsId::EmployerPradek, ObjectsId::EmployeeSeldo};
constexpr ObjectsId kDirector = ObjectsId::EmployerKestro;
// Walking pace of the director, metres per second.
constexpr float kDirectorSpeed = 1.5f;

// The trigger the walking player meets: a body-sized box on the interaction layer.
Engine::BoxCollider* InteractionTrigger(SceneObject& object, Engine::Vector3 size) {
    object.SetLayer(GarageLayers::kInteraction);
    auto* trigger = object.AddComponent<Engine::BoxCollider>();
    trigger->SetSize(size);
    // Half the height as centre stands the box on the object's origin: a character's height of 2
    // gives a centre at 1 and a box from 0 to 2.
    trigger->SetCenter({0, size.y / 2, 0});
    // As a trigger the box reports contact without blocking movement, so the player can walk into
    // it.
    trigger->SetIsTrigger(true);
    // The contacts become the entity's trigger events.
    object.AddComponent<Halcyra::CollisionComponent>();
    object.AddComponent<Garage::Wrappers::DataInteractorWrapper>();
    return trigger;
}

// The entity, trigger and wrapper sit on the root, while the animator sits on the "Model" child.
// That is why the animator is handed by pointer to both the entity and the wrapper.
void BuildCharacter(SceneObject& root, ObjectsId id) {
    auto* entity = root.AddComponent<Animation::SceneEntityHandlingAnimationEnd>();
    entity->autoInitialize = true;
    Engine::BoxCollider* trigger = InteractionTrigger(root, {1.2f, 2, 1.2f});
    auto model = SceneObject::Create("Model", root.transform());
    auto* animator = model->AddComponent<Engine::Animator>();
    entity->animator = animator;
    if (id == kDirector) {
        animator->SetController(DirectorController().get());
        auto* agent = root.AddComponent<Engine::NavMeshAgent>();
        agent->SetSpeed(kDirectorSpeed);
        // On its point, not short of it: the walk ends only where nothing is left to go.
        agent->SetStoppingDistance(0);
        auto* wrapper = root.AddComponent<Career::EntityWrappers::DirectorWrapper>();
        wrapper->animator = animator;
        wrapper->navMeshAgent = agent;
        // The data must already exist when the wrapper has just been added, since its Collider is
        // set straight away.
        wrapper->dataInteractable->Collider = trigger;
    } else {
        animator->SetController(EmployeeController().get());
        auto* wrapper = root.AddComponent<Career::EntityWrappers::EmployerWrapper>();
        wrapper->animator = animator;
        wrapper->dataInteractable->Collider = trigger;
    }
}

}  // namespace

std::string TemplateName(ObjectsId id) {
    switch (id) {
        case ObjectsId::EmployerKestro: return "EmployerKestro";
        case ObjectsId::EmployerBimon: return "EmployerBimon";
        case ObjectsId::EmployerGorven: return "EmployerGorven";
        case ObjectsId::EmployerPradek: return "EmployerPradek";
        case ObjectsId::EmployeeSeldo: return "EmployeeSeldo";
        default: return "";
    }
}

void RegisterTemplates() {
    for (ObjectsId id : kCharacters) {
        const std::string name = TemplateName(id);
        // The id is captured by value because the builder is kept after this loop has ended.
        if (!Engine::Templates::Has(name))
            Engine::Templates::Register(name, [id](SceneObject& root) { BuildCharacter(root, id); });
    }
}

// Registration goes first so that Templates::Get below can find each name.
void AddSpawnNodes(Halcyra::FactorySpawn& factory) {
    RegisterTemplates();
    for (ObjectsId id : kCharacters) {
        // A node the scene already has for this id is left alone, so a second call adds nothing.
        const bool held = std::any_of(factory.Nodes.begin(), factory.Nodes.end(),
                                      [id](const Halcyra::ObjectsSpawnNode& node) { return node.Id == id; });
        // The last value is the number of copies made in advance, here none, in contrast to the
        // log rows of the developer tools.
        if (!held) factory.Nodes.push_back({TemplateName(id), id, Engine::Templates::Get(TemplateName(id)), 0});
    }
}

std::shared_ptr<Engine::AnimatorController> DirectorController() {
    auto controller = Engine::AnimatorController::Create("Director");
    for (const char* trigger : {"Action", "Idle", "Walking"})
        controller->AddParameter(trigger, AnimatorControllerParameterType::Trigger);
    // Random must hold the wanted number by the time the Action trigger is tested. With a value
    // outside 0 to 2, no action transition matches.
    controller->AddParameter("Random", AnimatorControllerParameterType::Int);
    controller->AddState("Idle", AnimationClip::Create("DirectorIdle", 2, true));
    controller->AddState("Walking", AnimationClip::Create("DirectorWalking", 1, true));
    controller->AddAnyStateTransition("Idle", {AnimatorCondition::Trigger("Idle")});
    controller->AddAnyStateTransition("Walking", {AnimatorCondition::Trigger("Walking")});
    // "Random" picks one of three actions.
    for (int variant = 0; variant < 3; ++variant) {
        const std::string state = "Action" + std::to_string(variant);
        // The lengths grow with the variant: 2.5, 3 and 3.5 for Action0, Action1 and Action2.
        controller->AddState(state, AnimationClip::Create("Director" + state, 2.5f + 0.5f * static_cast<float>(variant)));
        // Both conditions have to hold, so the one Action trigger leads to just one of the three
        // states. For Random equal to 1 that is Action1.
        controller->AddAnyStateTransition(
            state, {AnimatorCondition::Trigger("Action"),
                    AnimatorCondition{AnimatorConditionMode::Equals, "Random", static_cast<float>(variant)}});
    }
    return controller;
}

// Employees have a single action and do not walk, so this controller has neither Random nor
// Walking. Code that drives a director's animator cannot assume the same parameters here.
std::shared_ptr<Engine::AnimatorController> EmployeeController() {
    auto controller = Engine::AnimatorController::Create("Employee");
    controller->AddParameter("Action", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("Idle", AnimatorControllerParameterType::Trigger);
    controller->AddState("Idle", AnimationClip::Create("EmployeeIdle", 2));
    controller->AddState("Action", AnimationClip::Create("EmployeeAction", 3));
    controller->AddAnyStateTransition("Idle", {AnimatorCondition::Trigger("Idle")});
    controller->AddAnyStateTransition("Action", {AnimatorCondition::Trigger("Action")});
    return controller;
}

SceneObject* AddDirector(Engine::Transform& parent, Engine::Transform* point) {
    // The layer set-up and the templates come before the copy is made, because the copy's trigger
    // is put on the interaction layer as it is built.
    GarageLayers::Apply();
    RegisterTemplates();
    Engine::Ref<SceneObject> director = Engine::Instantiate(Engine::Templates::Get(TemplateName(kDirector)), &parent);
    // With a point, the director takes its world position and rotation. Without one it stands at
    // the parent's origin and its rotation is left as instantiated.
    if (point != nullptr) {
        director->transform()->SetPosition(point->Position());
        director->transform()->SetRotation(point->Rotation());
    } else {
        director->transform()->SetLocalPosition(Engine::Vector3::Zero());
    }
    return director.Get();
}

// Call this once per object: each call adds another trigger and wrapper, and only the entity is
// checked for.
void MakeEquipmentInteractable(SceneObject& equipment) {
    // An entity that is already there is kept with its own autoInitialize setting; just a newly
    // added one is switched to start by itself.
    if (equipment.GetComponent<Framework::Entities::SceneEntity>() == nullptr)
        equipment.AddComponent<Framework::Entities::SceneEntity>()->autoInitialize = true;
    Engine::BoxCollider* trigger = InteractionTrigger(equipment, {2, 2, 2});
    equipment.AddComponent<Garage::EntityWrappers::EquipmentWrapper>()->dataInteractable->Collider = trigger;
}

}  // namespace Boltwick::Game::GarageCharacters
