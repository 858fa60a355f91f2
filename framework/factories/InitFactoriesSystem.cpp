/*
 * Loads the factory assets on awake and adds them to the current Core; without a Core, none are
 * loaded.
 */
#include "framework/factories/InitFactoriesSystem.h"

#include "engine/render/Assets.h"
#include "framework/core/Core.h"
#include "framework/factories/Factory.h"

namespace Halcyra::Systems {

void InitFactoriesSystem::OnAwake() {
    Core* core = Core::Instance();
    if (core == nullptr) return;
    for (Factory* factory : Engine::Assets::LoadAll<Factory>("Factories/")) core->Add(factory);
}

}  // namespace Halcyra::Systems
