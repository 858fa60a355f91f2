#include "framework/assets/SpriteLibraryExtensions.h"

#include <memory>

#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/core/Core.h"
#include "framework/factories/SceneChangeWatch.h"

namespace Boltwick::AssetLibraries {

namespace {

// Owned by the scene's Core; held weakly so a Core that goes away takes it along.
std::weak_ptr<SpritesLibrary> spriteLibrary;

SpritesLibrary* SpriteLibrary() {
    static Halcyra::Detail::SceneChangeWatch watch(true, [] { spriteLibrary.reset(); });
    watch.Ensure();
    if (auto cached = spriteLibrary.lock()) return cached.get();
    SpritesLibrary* found = Halcyra::Core::Get<SpritesLibrary>();
    if (found != nullptr) spriteLibrary = found->weak_from_this();
    return found;
}

}  // namespace

Engine::Sprite* SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId id) {
    SpritesLibrary* library = SpriteLibrary();
    return library == nullptr ? nullptr : library->Get(static_cast<uint16_t>(id));
}

}  // namespace Boltwick::AssetLibraries
