#pragma once
// The editor-made list of id and sprite pairs that fills the scene's sprite library when the
// scene starter registers it.
#include <string>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/ui/Sprite.h"
#include "framework/assets/AssetsLibrary.h"
#include "framework/assets/SpriteAssetsId.h"
#include "framework/core/LifeCycle.h"

namespace Boltwick::AssetLibraries {

// The sprite library the scene's Core holds under this exact type.
using SpritesLibrary = ::AssetLibraries::AssetsLibrary<Engine::Sprite>;

struct SpriteLibraryNode {
    // A label for the editor; not read by the code.
    std::string Name;
    SpriteAssetsId Id = SpriteAssetsId::None;
    Engine::Ref<Engine::Sprite> Sprite;
};

class SpritesLibraryWrapper final : public Engine::ScriptableAsset, public Halcyra::IAwake {
public:
    explicit SpritesLibraryWrapper(std::string name = "SpritesLibraryWrapper") : ScriptableAsset(std::move(name)) {}

    // Builds a new library from Nodes (a repeated id keeps the earlier sprite) and adds it to
    // Core::Instance(); a Core that holds one already keeps the first.
    void OnAwake() override;

    std::vector<SpriteLibraryNode> Nodes;
};

}  // namespace Boltwick::AssetLibraries
