#pragma once
// The engine's process-wide state, owned in one place. main, the test fixtures and the
// benchmarks make one Context; everything the engine keeps between calls (clocks, log sinks,
// settings, stores, scenes, the player loop, tasks and workers, tweens, physics, requests, ...)
// is a part of it, and so is the state of the code above the engine (ContextLocal). Destroying
// the context is the reset: a new one sees what a fresh process sees.
#include <memory>

#include "engine/base/ContextPart.h"

namespace Engine {

class Context {
public:
    // Builds every part in a fixed order (time, log, clock, application settings, random,
    // storage, assets, templates, scenes, world, player loop, tasks, worker pool, reactive,
    // tweens, UI, physics, net, camera, audio, render, navigation, services, then the code above the
    // engine) and marks the calling thread as the main thread. Throws std::logic_error when
    // another context is live: there is one per process at a time.
    Context();
    // Ends the loaded scenes first, while every part still lives (as the app's quit), then stops
    // every part newest first (workers joined, pending work dropped) and destroys them newest
    // first. Main thread only.
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static bool IsLive();
    // The live context; a contract check fails when there is none.
    static Context& Current();

private:
    std::unique_ptr<ContextPart> parts_[static_cast<int>(ContextSlot::Count)];
};

}  // namespace Engine
