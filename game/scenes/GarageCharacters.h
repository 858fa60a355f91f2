#pragma once
// The garage's people and interactable equipment as scene data:
//  - the character templates, one per employee character id (EmployerKestro 47, the director;
//    EmployerBimon 48, EmployerGorven 49, EmployerPradek 50, EmployeeSeldo 60), each:
//      <name>     SceneEntityHandlingAnimationEnd, trigger BoxCollider (interaction layer),
//                 CollisionComponent, DataInteractorWrapper, EmployerWrapper (the director:
//                 DirectorWrapper and a NavMeshAgent that stops on its point)
//        Model    Animator with the character's controller
//    the director's controller: triggers "Action", "Idle", "Walking" and the int "Random" (which
//    of three actions plays); an employee's: triggers "Action" and "Idle", clips that end
//  - the director placed at a garage's character point
//  - an equipment object made interactable (trigger, entity, EquipmentWrapper)
#include <memory>
#include <string>

#include "framework/factories/ObjectsId.h"

namespace Engine {
class AnimatorController;
class SceneObject;
class Transform;
}  // namespace Engine

namespace Halcyra {
class FactorySpawn;
}

namespace Boltwick::Game::GarageCharacters {

// The template name of a character id; empty for an id that is no character.
std::string TemplateName(Halcyra::Enums::ObjectsId id);
// Registers the templates that are not registered yet.
void RegisterTemplates();
// Adds a node per character the factory does not hold yet (no copies in advance).
void AddSpawnNodes(Halcyra::FactorySpawn& factory);

std::shared_ptr<Engine::AnimatorController> DirectorController();
std::shared_ptr<Engine::AnimatorController> EmployeeController();

// A copy of the director's template under parent, standing on the point (at parent's origin
// without one).
Engine::SceneObject* AddDirector(Engine::Transform& parent, Engine::Transform* point);
// The object's entity gets DataInteractor and EquipmentWrapper, with a 2 m trigger on the
// interaction layer.
void MakeEquipmentInteractable(Engine::SceneObject& equipment);

}  // namespace Boltwick::Game::GarageCharacters
