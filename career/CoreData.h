#pragma once
// The scene's data components as the career's systems keep them: shared with the Core.
#include <memory>

#include "framework/core/Core.h"

namespace Boltwick::Career::Systems {

// The component registered under exactly T in the current Core, or null.
template <class T>
std::shared_ptr<T> FetchFromCore() {
    T* found = Halcyra::Core::Get<T>();
    return found != nullptr ? found->weak_from_this().lock() : nullptr;
}

}  // namespace Boltwick::Career::Systems
