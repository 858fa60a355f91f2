/*
 * Prepares a garage test scene so that the car showroom can open from its menu. The string table
 * and the window templates are registered at once. The UI set-up and the car factory are built
 * later, when the scene runs the two stored callbacks with its Core, so call this before the scene
 * loads.
 */
#include "garage/tests/CarShowroomFixture.h"

#include <memory>
#include <string>

#include "engine/render/Assets.h"
#include "framework/factories/FactorySpawnLoadable.h"
#include "game/scenes/CarTemplates.h"
#include "game/scenes/LocResource.h"
#include "game/scenes/ShowroomScreens.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/layers/UISetup.h"

namespace CarShowroomTesting {

void AddShowroomToMenu(Boltwick::Testing::GarageTestScene& scene) {
    // The game's own string table, so the window reads as a player sees it.
    Engine::Assets::AddText("loc", std::string(Boltwick::Game::LocResourceText()));
    Boltwick::Game::ShowroomScreens::RegisterTemplates();
    scene.Data[101] = [](Halcyra::Core& core) {
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        auto setup = std::make_shared<Halcyra::UI::UISetup>();
        setup->screens = Boltwick::Game::ShowroomScreens::TemplateNames();
        core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
    };
    scene.Modules[2] = [](Halcyra::Core& core) {
        auto factory = std::make_shared<Halcyra::FactorySpawnLoadable>();
        factory->Nodes = Boltwick::Game::CarTemplates::LoadableNodes();
        // The same factory object goes to the asset registry and to the Core, so both refer to one
        // list of nodes.
        Engine::Assets::Add(factory);
        core.Add(std::shared_ptr<Engine::Object>(factory));
    };
}

}  // namespace CarShowroomTesting
