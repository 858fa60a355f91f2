/*
 * Assembles the showroom under a single root and gives its wrapper the two things it works with:
 * the point where a car stands and the camera that circles it. The point is created first because
 * the camera's follow and look-at targets both refer to it.
 */
#include "game/scenes/ShowroomScene.h"

#include "engine/camera/OrbitCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/entities/SceneEntity.h"
#include "garage/GarageWrappers.h"

namespace Boltwick::Game {

void BuildShowroomScene(Engine::Scene&) {
    auto root = Engine::SceneObject::Create("CarShowroom");
    root->AddComponent<Framework::Entities::SceneEntity>()->autoInitialize = true;
    auto* wrapper = root->AddComponent<Garage::Wrappers::CarShowroomWrapper>();

    auto point = Engine::SceneObject::Create("CarsPoint", root->transform());
    wrapper->carPoint = point->transform();

    auto cameraObject = Engine::SceneObject::Create("ShowroomCamera", root->transform());
    // Starts 2 above and 6 behind the root's origin, where the car point also stands.
    cameraObject->transform()->SetLocalPosition({0, 2, -6});
    auto* camera = cameraObject->AddComponent<Engine::OrbitCamera>();
    // Following and looking at the same transform keeps the car point at the centre of the orbit.
    camera->SetFollow(point->transform());
    camera->SetLookAt(point->transform());
    // Dragging up lowers the camera, as a turntable feels.
    camera->SetInvertY(true);
    wrapper->carPreviewCamera = camera;
}

}  // namespace Boltwick::Game
