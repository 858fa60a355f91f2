/*
 * Resolves a sprite id through a library cached per engine context, asking Core only when the
 * cache is empty or its library has died.
 */
#include "framework/assets/SpriteLibraryExtensions.h"

#include <memory>

#include "engine/base/ContextLocal.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/core/Core.h"
#include "framework/factories/SceneChangeWatch.h"

namespace Boltwick::AssetLibraries {

namespace {

struct CachedLibrary {
    // Owned by the scene's Core; held weakly so a Core that goes away takes it along.
    std::weak_ptr<SpritesLibrary> library;
    Halcyra::Detail::SceneChangeWatch watch;
};

SpritesLibrary* SpriteLibrary() {
    auto& cache = Engine::ContextLocal<CachedLibrary>();
    // Must run before the cache is read, so that a scene change can empty it.
    cache.watch.Ensure(true, [&cache] { cache.library.reset(); });
    if (auto cached = cache.library.lock()) return cached.get();
    SpritesLibrary* found = Halcyra::Core::Get<SpritesLibrary>();
    // Works because the library is created in a shared_ptr; the raw pointer returned does not keep
    // it alive.
    if (found != nullptr) cache.library = found->weak_from_this();
    return found;
}

}  // namespace

Engine::Sprite* SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId id) {
    SpritesLibrary* library = SpriteLibrary();
    return library == nullptr ? nullptr : library->Get(static_cast<uint16_t>(id));
}

}  // namespace Boltwick::AssetLibraries
