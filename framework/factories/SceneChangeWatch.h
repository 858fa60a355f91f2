#pragma once
// What the static front-ends use to drop their cached lookups: from the first use on, every scene
// load (and, when asked, every unload) runs the clear function. An engine reset clears as well and
// the subscription is renewed at the next use, since a reset drops the engine's scene handlers.
#include <functional>

namespace Halcyra::Detail {

class SceneChangeWatch {
public:
    SceneChangeWatch(bool alsoOnUnload, std::function<void()> clear);
    SceneChangeWatch(const SceneChangeWatch&) = delete;
    SceneChangeWatch& operator=(const SceneChangeWatch&) = delete;

    // Subscribes when not subscribed yet; call on every use.
    void Ensure();

private:
    std::function<void()> _clear;
    bool _alsoOnUnload;
    bool _subscribed = false;
};

}  // namespace Halcyra::Detail
