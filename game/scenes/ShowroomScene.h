#pragma once
// Scene 10, the car showroom, loaded additively into the menu scene. One root:
//
//   CarShowroom                 SceneEntity, CarShowroomWrapper
//     CarsPoint                 where the car on show stands
//     ShowroomCamera            OrbitCamera round the car point (vertical input inverted)
namespace Engine {
class Scene;
}

namespace Boltwick::Game {

void BuildShowroomScene(Engine::Scene& scene);

}  // namespace Boltwick::Game
