#pragma once
// What the static front-ends use to drop their cached lookups: from the first use on, every scene
// load (and, when asked, every unload) runs the clear function. Keep the watch beside the cache it
// clears, in the front-end's Engine::ContextLocal state: both end with the engine context, and the
// watch takes its scene handlers along, so a new context starts unsubscribed with an empty cache.
#include <cstdint>
#include <functional>
#include <optional>

namespace Halcyra::Detail {

class SceneChangeWatch {
public:
    SceneChangeWatch() = default;
    // Removes the scene handlers it added.
    ~SceneChangeWatch();
    SceneChangeWatch(const SceneChangeWatch&) = delete;
    SceneChangeWatch& operator=(const SceneChangeWatch&) = delete;

    // Subscribes `clear` when not subscribed yet; call on every use. Whatever `clear` captures
    // must live as long as the watch.
    void Ensure(bool alsoOnUnload, const std::function<void()>& clear);

private:
    std::optional<uint64_t> _loaded;
    std::optional<uint64_t> _unloaded;
};

}  // namespace Halcyra::Detail
