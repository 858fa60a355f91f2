#pragma once
// State of the code above the engine (the starter instance, the UI manager, the HTTP client,
// the account, ...) that must live exactly as long as the engine context: ContextLocal<T>() makes
// a T on first use and the context destroys it, newest first, when it ends, before the engine's
// own parts. A reset (a new context) therefore starts every such service afresh.
#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/base/Assert.h"

namespace Engine {
namespace Detail {

struct LocalHolderBase {
    virtual ~LocalHolderBase() = default;
};
template <class T>
struct LocalHolder final : LocalHolderBase {
    T value{};
};

int NextLocalKey();
// The live context's value for key, or nullptr. Main thread only; needs a live context.
void* FindLocal(int key);
void* AddLocal(int key, std::unique_ptr<LocalHolderBase> holder, void* value);

template <class T>
inline const int kLocalKey = NextLocalKey();

// Changes whenever a context's locals begin or one of them ends (never repeats in a process): a
// pointer cached under another generation may be gone and is looked up again.
inline std::atomic<uint64_t> g_localsGeneration{1};
// The last lookup of T: its value and the generation it was found in. Main thread only.
template <class T>
struct LocalCache {
    T* value = nullptr;
    uint64_t generation = 0;
};
template <class T>
inline LocalCache<T> g_localCache;

template <class T>
T& FindOrMakeLocal() {
    const int key = kLocalKey<T>;
    T* value = static_cast<T*>(FindLocal(key));
    if (value == nullptr) {
        auto holder = std::make_unique<LocalHolder<T>>();
        value = &holder->value;
        AddLocal(key, std::move(holder), value);
    }
    g_localCache<T> = {value, g_localsGeneration.load(std::memory_order_relaxed)};
    return *value;
}

}  // namespace Detail

// The live context's T, made (value-initialised) on first use. Main thread only. After the first
// use in a context it is one compare of the cached generation.
template <class T>
T& ContextLocal() {
    ENGINE_ASSERT_MAIN_THREAD("ContextLocal");
    const Detail::LocalCache<T>& cache = Detail::g_localCache<T>;
    if (cache.generation == Detail::g_localsGeneration.load(std::memory_order_relaxed)) [[likely]]
        return *cache.value;
    return Detail::FindOrMakeLocal<T>();
}

}  // namespace Engine
