/*
 * Checks the integer keys that stand for types: a type and an object of that type must give the
 * same key, different types different keys, and a null object -1. The small types below cover a
 * polymorphic pair, a class without virtual functions and a numbered family for the bulk check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "framework/core/HashCodeTypeTool.h"

using Halcyra::Extensions::HashCodeTypeTool;

namespace {

struct Base {
    // The virtual destructor makes the type polymorphic, without which a Base pointer could not
    // reveal that it points to a Derived.
    virtual ~Base() = default;
};
struct Derived : Base {};
struct Plain {};
template <int N>
struct Numbered {};

template <int... N>
std::set<int32_t> KeysOf(std::integer_sequence<int, N...>) {
    // Equal keys collapse in a set, so its size shows whether two types collided.
    return {HashCodeTypeTool::GetCachedHashCode<Numbered<N>>()...};
}

}  // namespace

TEST(HashCodeTypeTool, TypeAndInstanceOfThatTypeShareOneKey) {
    auto derived = std::make_shared<Derived>();
    const Base* asBase = derived.get();
    EXPECT_EQ(HashCodeTypeTool::GetCachedHasCode(derived), HashCodeTypeTool::GetCachedHashCode<Derived>());
    // The object's own type counts, not the pointer's.
    EXPECT_EQ(HashCodeTypeTool::GetCachedHasCode(asBase), HashCodeTypeTool::GetCachedHashCode<Derived>());
    EXPECT_NE(HashCodeTypeTool::GetCachedHashCode<Base>(), HashCodeTypeTool::GetCachedHashCode<Derived>());
    Plain plain;
    // Plain has no virtual functions, so the pointer's declared type decides the key.
    EXPECT_EQ(HashCodeTypeTool::GetCachedHasCode(&plain), HashCodeTypeTool::GetCachedHashCode<Plain>());
    // const does not make a different type here.
    EXPECT_EQ(HashCodeTypeTool::GetCachedHashCode<const Derived>(),
              HashCodeTypeTool::GetCachedHashCode<Derived>());
}

TEST(HashCodeTypeTool, NullObjectHasTheMissingKey) {
    EXPECT_EQ(HashCodeTypeTool::GetCachedHasCode(static_cast<const Base*>(nullptr)), -1);
    EXPECT_EQ(HashCodeTypeTool::GetCachedHasCode(std::shared_ptr<Derived>()), -1);
}

TEST(HashCodeTypeTool, DistinctTypesGetDistinctKeysNoneOfThemMissing) {
    auto keys = KeysOf(std::make_integer_sequence<int, 300>());
    // 300 types, Numbered<0> to Numbered<299>, must leave 300 keys in the set.
    EXPECT_EQ(keys.size(), 300u);
    EXPECT_EQ(keys.count(-1), 0u);
}
