#pragma once
// Scenes 6 to 9, the garages, loaded additively into the menu scene. Each is one root:
//
//   Garage                      SceneEntity, GarageWrapper, DataGarageCamerasWrapper
//     EnterPoint, CarPreviewPoint, KestroPoint
//     TutorCamera               VirtualCamera (the wrapper's tutorial camera)
//     FreeLookCamera            OrbitCamera; StaticCarPreviewCamera, WheelsCamera: VirtualCamera
//     ParkingPlaces/Place1..    one per car place of the garage
//     EmployeePlaces/Place1..   one employee slot group per employee place
//     Equipment/Lifter1..3, Workbrench1..3, Computers1..3, Cameras1..3   inactive until levels say
namespace Engine {
class Scene;
}

namespace Boltwick::Game {

// The garage of that build index (6 to 9); another index builds nothing.
void BuildGarageScene(Engine::Scene& scene, int buildIndex);

}  // namespace Boltwick::Game
