#pragma once
// The drivable cars as loadable templates made by code, one per template id the car catalogue
// names: a scene entity whose body has a box collider, its vehicle controller handed to the
// entity's DataVehicle, and the car body's wrapper.
//
//   CarTemplates::Register();                       // once the engine context exists
//   loadable->Nodes = CarTemplates::LoadableNodes();
#include <string>
#include <vector>

#include "framework/factories/FactorySpawnLoadable.h"
#include "framework/factories/ObjectsId.h"

namespace Engine {
class SceneObject;
}

namespace Boltwick::Game::CarTemplates {

// The template ids of the catalogue's cars, in catalogue order.
const std::vector<Halcyra::Enums::ObjectsId>& TemplateIds();
// The template's name for a car template id ("" for another id).
std::string TemplateName(Halcyra::Enums::ObjectsId id);
// Registers one builder per car template id.
void Register();
// One loadable node per car template id (the builders registered first when missing).
std::vector<Halcyra::ObjectsLoadableSpawnNode> LoadableNodes();

}  // namespace Boltwick::Game::CarTemplates
