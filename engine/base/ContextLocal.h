#pragma once
// State of the code above the engine (the starter instance, the UI manager, the HTTP client,
// the account, ...) that must live exactly as long as the engine context: ContextLocal<T>() makes
// a T on first use and the context destroys it, newest first, when it ends, before the engine's
// own parts. A reset (a new context) therefore starts every such service afresh.
#include <memory>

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

}  // namespace Detail

// The live context's T, made (value-initialised) on first use. Main thread only.
template <class T>
T& ContextLocal() {
    const int key = Detail::kLocalKey<T>;
    if (void* found = Detail::FindLocal(key)) return *static_cast<T*>(found);
    auto holder = std::make_unique<Detail::LocalHolder<T>>();
    T* value = &holder->value;
    Detail::AddLocal(key, std::move(holder), value);
    return *value;
}

}  // namespace Engine
