#pragma once
// The garage's wrappers on the menu scene's starter object: the car group, the starting garage
// (the first garage), the garage list and the equipment list, each of new twins of the
// catalogue, and the inventory. The starter links them into the menu's Core when the scene wakes.
namespace Engine {
class SceneObject;
}

namespace Boltwick::Game {

void AddMenuGarageWrappers(Engine::SceneObject& starterObject);

}  // namespace Boltwick::Game
