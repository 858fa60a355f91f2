#pragma once
// The parked placeholders of the owned cars, as templates made by code: CarDummy (51) for a
// normal car and BigCarDummy (52) for a big one, pooled by the scene's spawn factory.
//
//   CarDummyTemplates::Register();                  // once the engine context exists
//   factory->Nodes = CarDummyTemplates::SpawnNodes();
#include <string>
#include <vector>

#include "framework/factories/FactorySpawn.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::Garage {

class CarDummyTemplates {
public:
    static constexpr const char* kCarDummy = "CarDummy";
    static constexpr const char* kBigCarDummy = "BigCarDummy";

    // A root of that name with a "Body" box the size of the car.
    static void BuildCarDummy(Engine::SceneObject& root);
    static void BuildBigCarDummy(Engine::SceneObject& root);
    // Registers both builders under their names.
    static void Register();
    // One spawn factory node per template (registered first when missing), with a few copies made
    // in advance.
    static std::vector<Halcyra::ObjectsSpawnNode> SpawnNodes();
};

}  // namespace Boltwick::Garage
