#pragma once
// The engine's process-wide state, split into parts: one per module, owned by the live
// Engine::Context (engine/context/Context.h), which builds them in slot order and ends them in
// reverse. A module reaches its own part through PartOf; no module keeps state of its own.
#include <atomic>
#include <cstdint>

#include "engine/base/Assert.h"

namespace Engine {

// The build order of a context's parts; stop and destruction run newest first.
enum class ContextSlot : uint8_t {
    Time,
    Log,
    Clock,
    Application,
    Random,
    Storage,
    Assets,
    Templates,
    Scenes,
    World,
    PlayerLoop,
    Tasks,
    WorkerPool,
    Reactive,
    Tweens,
    UI,
    Physics,
    Net,
    Camera,
    Audio,
    Render,
    Navigation,
    Services,
    Locals,  // state of the code above the engine (ContextLocal)
    Count
};

class ContextPart {
public:
    virtual ~ContextPart() = default;
    // Called on every part, newest first, before any part is destroyed: ends the work in flight
    // (threads joined, pending callbacks dropped, scenes ended) while every other part still works.
    virtual void Stop() {}
};

namespace Detail {

inline std::atomic<ContextPart*> g_contextParts[static_cast<int>(ContextSlot::Count)];

// The live context's part, or nullptr when no context is live. Safe on any thread: parts change
// only while a context is built or torn down, when no engine thread runs.
inline ContextPart* PartOrNull(ContextSlot slot) {
    return g_contextParts[static_cast<int>(slot)].load(std::memory_order_acquire);
}

// The live context's part of the slot, as the module's own type. Needs a live context.
template <class T>
T& PartOf(ContextSlot slot) {
    ContextPart* part = PartOrNull(slot);
    ENGINE_ASSERT(part != nullptr, "no live Engine::Context: create one before using the engine");
    return *static_cast<T*>(part);
}

// Only the context binds and unbinds parts.
inline void BindPart(ContextSlot slot, ContextPart* part) {
    g_contextParts[static_cast<int>(slot)].store(part, std::memory_order_release);
}

}  // namespace Detail
}  // namespace Engine
