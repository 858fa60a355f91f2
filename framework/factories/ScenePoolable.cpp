/*
 * Gives the component's scene object back by one of two routes, FactorySpawn's pool or the
 * on-demand loader's factory; the caller picks the one that matches how the object was made.
 */
#include "framework/factories/ScenePoolable.h"

#include <cstdio>
#include <exception>

#include "framework/core/Core.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/factories/FactorySpawnLoadableExtensions.h"

namespace Halcyra::Entities {

void ScenePoolable::ReturnToPool() {
    auto* factory = Core::Get<FactorySpawn>();
    if (factory == nullptr) return;
    try {
        factory->ReturnInstance(gameObject());
    } catch (const std::exception& error) {
        std::printf("%s\n", error.what());
    } catch (...) {
        std::printf("ScenePoolable.ReturnToPool failed\n");
    }
}

void ScenePoolable::ReleaseLoadable() {
    Loadables::FactorySpawnLoadableExtensions::ReleaseAsLoadable(this, gameObject());
}

}  // namespace Halcyra::Entities
