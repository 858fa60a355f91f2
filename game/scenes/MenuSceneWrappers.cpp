#include "game/scenes/MenuSceneWrappers.h"

#include "engine/core/SceneObject.h"
#include "game/scenes/GarageContent.h"
#include "game/scenes/GarageWalkMode.h"
#include "garage/DataInventoryWrapper.h"
#include "garage/GarageWrappers.h"

namespace Boltwick::Game {

void AddMenuGarageWrappers(Engine::SceneObject& starterObject) {
    starterObject.AddComponent<Garage::Wrappers::DataCarsWrapper>()->group = MakeCarTwins();
    auto garages = MakeGarageTwins();
    starterObject.AddComponent<Garage::Wrappers::DataGarageWrapper>()->garage = garages.front();
    starterObject.AddComponent<Garage::Wrappers::DataGaragesWrapper>()->Garages = std::move(garages);
    starterObject.AddComponent<Garage::Wrappers::DataGarageEquipmentWrapper>()->all = MakeEquipmentTwins();
    // Its items come from the tuning data wrapper's containers once that is built (Validate).
    starterObject.AddComponent<Inventory::DataInventoryWrapper>();
    // The preview car's state; the garage scene hands it its point and cameras when it spawns.
    starterObject.AddComponent<Garage::Wrappers::DataCarPreviewWrapper>();
    // The walk mode: its player, the menu camera, the character and the mode buttons.
    AddMenuWalkMode(starterObject);
}

}  // namespace Boltwick::Game
