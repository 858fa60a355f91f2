#pragma once
// Helpers of the catalogue and player-data tests:
//  - Awaited, Pending: a catalogue member as a plain task to step until it ends
//  - SpriteCore: a scene Core whose sprite library holds sprites under chosen ids
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Assets.h"
#include "engine/tasks/LazyTask.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Sprite.h"
#include "framework/assets/SpritesLibraryWrapper.h"
#include "framework/core/Core.h"

namespace Boltwick::Backend::Testing {

// The member's value (or failure) once it has one.
template <class T>
Engine::Task<T> Awaited(const Engine::LazyTask<T>& lazy) {
    co_return co_await lazy;
}

// The member awaited for its outcome only.
template <class T>
Engine::Task<void> Pending(const Engine::LazyTask<T>& lazy) {
    co_await lazy;
}

// A Core, the newest, and its sprite library holding one registry-owned sprite per id.
struct SpriteCore {
    // A Core without a sprite library.
    SpriteCore() = default;
    explicit SpriteCore(const std::vector<std::uint16_t>& ids) { AddLibrary(ids); }

    void AddLibrary(const std::vector<std::uint16_t>& ids) {
        library = std::make_shared<AssetLibraries::SpritesLibrary>();
        for (const std::uint16_t id : ids) {
            auto* sprite =
                Engine::Assets::Add(Engine::Sprite::Create("icon_" + std::to_string(id), {64, 64}));
            library->Register(id, sprite);
            sprites[id] = sprite;
        }
        core->Add(library);
    }

    std::shared_ptr<Halcyra::Core> core = Halcyra::Core::Create();
    std::shared_ptr<AssetLibraries::SpritesLibrary> library;
    std::map<std::uint16_t, Engine::Sprite*> sprites;
};

}  // namespace Boltwick::Backend::Testing
