#pragma once
// One call from a sprite id to its sprite in the current scene's library. The library is cached
// until the next scene load or unload; a miss is not cached.
#include "engine/ui/Sprite.h"
#include "framework/assets/SpriteAssetsId.h"

namespace Boltwick::AssetLibraries {

class SpriteLibraryExtensions {
public:
    // The sprite under id in the current library; null without a library or an entry.
    static Engine::Sprite* GetSpriteWithThisId(SpriteAssetsId id);
};

}  // namespace Boltwick::AssetLibraries
