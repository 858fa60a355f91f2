/*
 * Fills a fresh sprite library from the node list and hands it to the current Core; without a
 * Core, it is discarded on return.
 */
#include "framework/assets/SpritesLibraryWrapper.h"

#include <memory>

#include "framework/core/Core.h"

namespace Boltwick::AssetLibraries {

void SpritesLibraryWrapper::OnAwake() {
    auto library = std::make_shared<SpritesLibrary>();
    for (const SpriteLibraryNode& node : Nodes)
        library->Register(static_cast<uint16_t>(node.Id), node.Sprite.Get());
    if (Halcyra::Core* core = Halcyra::Core::Instance()) core->Add(library);
}

}  // namespace Boltwick::AssetLibraries
