/*
 * Builds a garage scene as one root object whose child points, cameras and equipment are wired
 * into the wrappers on that root. The build index selects a plan, and the plan sets how many
 * parking and employee places are made; all the rest is the same for every garage. Small helpers
 * create a named child at a local position and return what the wrapper stores. A point must exist
 * before a camera or the director can refer to it, so the wrapper's points are made first.
 */
#include "game/scenes/GarageScenes.h"

#include <string>

#include "engine/camera/OrbitCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/entities/SceneEntity.h"
#include "game/scenes/GarageCharacters.h"
#include "game/scenes/GarageContent.h"
#include "garage/GarageWrappers.h"

namespace Boltwick::Game {

namespace {

using Engine::SceneObject;
using Engine::Vector3;

// The position is local to the parent. The grouping objects below sit at the root's origin, so
// coordinates given under them are also relative to the root.
Engine::Transform* Point(Engine::Transform* parent, const std::string& name, Vector3 position) {
    auto object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    return object->transform();
}

Engine::VirtualCamera* Camera(Engine::Transform* parent, const std::string& name, Vector3 position) {
    return Point(parent, name, position)->gameObject()->AddComponent<Engine::VirtualCamera>();
}

// One object per level of a kind, inactive until the garage's level switches it on.
Garage::DataGarageSceneEquipment::Objects Equipment(Engine::Transform* parent, const std::string& kind,
                                                    float x) {
    // Filled in level order, so level n is at index n - 1. The levels stand 2 apart along z:
    // Lifter1 to Lifter3 are at z 2, 4 and 6.
    Garage::DataGarageSceneEquipment::Objects objects;
    for (int level = 1; level <= 3; ++level) {
        Engine::Transform* item =
            Point(parent, kind + std::to_string(level), {x, 0, 2.0f * static_cast<float>(level)});
        item->gameObject()->SetActive(false);
        GarageCharacters::MakeEquipmentInteractable(*item->gameObject());
        objects.emplace_back(item->gameObject());
    }
    return objects;
}

// Who stands at each employee place: mechanics first, then the operator, then the director.
Garage::EmployerSpecialization PlaceSpecialization(int place, int places) {
    using S = Garage::EmployerSpecialization;
    // The director needs at least four places. Two places give a mechanic and an operator, three
    // give two mechanics and an operator, and five give three mechanics, an operator and a
    // director. A single place would go to the operator.
    if (places >= 4 && place == places - 1) return S::Director;
    if (place == (places >= 4 ? places - 2 : places - 1)) return S::Operator;
    return S::CarMechanic;
}

}  // namespace

void BuildGarageScene(Engine::Scene&, int buildIndex) {
    const GaragePlan* plan = GaragePlanOfScene(buildIndex);
    // Leaves before anything is created, so an unknown index adds no half-built garage.
    if (plan == nullptr) return;

    auto root = SceneObject::Create("Garage");
    Engine::Transform* rootTransform = root->transform();
    root->AddComponent<Framework::Entities::SceneEntity>()->autoInitialize = true;
    auto* wrapper = root->AddComponent<Garage::Wrappers::GarageWrapper>();
    wrapper->enterPoint = Point(rootTransform, "EnterPoint", {0, 0, -6});
    wrapper->carPreviewPoint = Point(rootTransform, "CarPreviewPoint", {0, 0, 0});
    // Also the point handed to AddDirector at the end, so it must be set before that call.
    wrapper->kestroTransform = Point(rootTransform, "KestroPoint", {3, 0, -3});
    wrapper->tutorCamera = Camera(rootTransform, "TutorCamera", {0, 3, -8});

    auto* cameras = root->AddComponent<Garage::Wrappers::DataGarageCamerasWrapper>();
    auto* freeLook =
        Point(rootTransform, "FreeLookCamera", {0, 2, -6})->gameObject()->AddComponent<Engine::OrbitCamera>();
    // The orbit camera both follows and looks at the preview point, so it turns around the car
    // shown there.
    freeLook->SetFollow(wrapper->carPreviewPoint.Get());
    freeLook->SetLookAt(wrapper->carPreviewPoint.Get());
    cameras->Data()->FreeLookCamera = freeLook;
    cameras->Data()->StaticCarPreviewCamera = Camera(rootTransform, "StaticCarPreviewCamera", {4, 1.5f, -4});
    cameras->Data()->WheelsCamera = Camera(rootTransform, "WheelsCamera", {2, 0.5f, -1.5f});

    Engine::Transform* parking = Point(rootTransform, "ParkingPlaces", {0, 0, 0});
    // Places run along x from -6 in steps of 3: three places stand at -6, -3 and 0, and six reach
    // 9.
    for (int place = 0; place < plan->CarPlaces; ++place)
        wrapper->dataGarageCars->Slots.emplace_back(Point(parking, "Place" + std::to_string(place + 1),
                                                          {-6.0f + 3.0f * static_cast<float>(place), 0, 6}));

    Engine::Transform* staff = Point(rootTransform, "EmployeePlaces", {0, 0, 0});
    // Places run along z from -4 in steps of 2, so five places end at 4. The specialization
    // depends on the total count as well as on the position.
    for (int place = 0; place < plan->EmployeePlaces; ++place) {
        Garage::EmployerSlotGroup group;
        group.Specialization = PlaceSpecialization(place, plan->EmployeePlaces);
        group.Slot = Point(staff, "Place" + std::to_string(place + 1),
                           {6, 0, -4.0f + 2.0f * static_cast<float>(place)});
        wrapper->dataGarageEmployers->Slots.push_back(std::move(group));
    }

    Engine::Transform* equipment = Point(rootTransform, "Equipment", {0, 0, 0});
    wrapper->lifters = Equipment(equipment, "Lifter", -8);
    wrapper->workbrenches = Equipment(equipment, "Workbrench", -5);
    wrapper->computers = Equipment(equipment, "Computers", 5);
    wrapper->cameras = Equipment(equipment, "Cameras", 8);
    // The director walks the garage from the character point.
    GarageCharacters::AddDirector(*rootTransform, wrapper->kestroTransform.Get());
}

}  // namespace Boltwick::Game
