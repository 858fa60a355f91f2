/*
 * Holds the untyped half of the pool: stacks found by key, sharing one set of idle marks.
 */
#include "framework/pools/ComplexPool.h"

namespace Halcyra::Pools {

ComplexPool::ComplexPool() = default;

ComplexPool::~ComplexPool() {
    _instances.ForEach([this](int32_t, Stack& stack) { stack.Release(_idle); });
}

void ComplexPool::Clear() {
    // Marks are released while the stacks still exist, so objects owned elsewhere do not stay
    // marked idle.
    _instances.ForEach([this](int32_t, Stack& stack) { stack.Release(_idle); });
    _instances.Clear();
    _idle.Clear();
}

std::shared_ptr<void> ComplexPool::Take(int32_t key) {
    // Find, unlike indexing, creates no stack for an unknown key.
    Stack* stack = _instances.Find(key);
    if (stack == nullptr) return nullptr;
    return stack->PopLive(_idle);
}

size_t ComplexPool::Count(int32_t key) const {
    const Stack* stack = _instances.Find(key);
    return stack == nullptr ? 0 : stack->Count();
}

}  // namespace Halcyra::Pools
