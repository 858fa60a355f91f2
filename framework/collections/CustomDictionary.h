#pragma once
// The framework's own small map: key and value pairs in insertion order, packed at the front of
// two parallel arrays of equal length (the capacity), searched linearly from position 0.
// Positions from Count() on are spare slots holding defaults, and at least one is always left
// (Add grows both arrays by three slots when the last one is taken).
//
// Saved as {"keys": [...], "values": [...], "count": n} with both arrays at full length. A saved
// form that breaks these rules is repaired on load and the repair is logged, so a damaged save
// can never make the dictionary read or write outside its arrays. The saved form is in
// CustomDictionaryJson.h, so this header stays free of nlohmann's full header.
//
// Keys match by the key type's equality; a stored null key never matches. Main thread.
#include <string>
#include <utility>
#include <vector>

#include "engine/base/JsonFwd.h"
#include "framework/collections/CollectionsExtensions.h"
#include "framework/collections/ElementEquality.h"

namespace External {

namespace Detail {
// What the load of a damaged dictionary changed, for the log.
struct DictionaryRepair {
    int keysLength = 0;
    int valuesLength = 0;
    int count = 0;
    int keptLength = 0;
    int keptCount = 0;
    int grownTo = 0;
    int sparesCleared = 0;
};
void LogDictionaryRepair(const DictionaryRepair& repair);
}  // namespace Detail

template <class TKey, class TValue>
class CustomDictionary {
public:
    // Slots added whenever the last one is taken.
    static constexpr int kGrowthStep = 3;

    // Both arrays get cachedElementsCount default slots (a negative count is taken as 0).
    explicit CustomDictionary(int cachedElementsCount = 10)
        : keys(static_cast<std::size_t>(cachedElementsCount > 0 ? cachedElementsCount : 0)),
          values(keys.size()) {}
    // An independent copy: the same pairs at the same positions, arrays of the same length.
    // Keys and values are copied as values; shared pointers are shared, not cloned.
    CustomDictionary(const CustomDictionary& referenceDictionary) = default;
    CustomDictionary& operator=(const CustomDictionary&) = default;
    CustomDictionary(CustomDictionary&&) noexcept = default;
    CustomDictionary& operator=(CustomDictionary&&) noexcept = default;
    // A copy of the source; without one, an empty dictionary with arrays of length 0.
    explicit CustomDictionary(const CustomDictionary* referenceDictionary)
        : CustomDictionary(referenceDictionary ? *referenceDictionary : CustomDictionary(0)) {}
    // Adopts the arrays: they are cut to the shorter length, every position counts as a stored
    // pair, and the arrays grow by the growth step so that a spare slot remains.
    CustomDictionary(std::vector<TKey> keyArray, std::vector<TValue> valueArray)
        : keys(std::move(keyArray)), values(std::move(valueArray)) {
        const std::size_t length = std::min(keys.size(), values.size());
        keys.resize(length);
        values.resize(length);
        count = static_cast<int>(length);
        Grow();
    }

    // The storage arrays themselves, spare slots included: walk them up to Count().
    const std::vector<TKey>& Keys() const { return keys; }
    const std::vector<TValue>& Values() const { return values; }
    int Count() const { return count; }
    int Capacity() const { return static_cast<int>(keys.size()); }

    // The pair at a position (the indexer by position); the default pair outside 0..Count()-1.
    std::pair<TKey, TValue> PairAt(int index) const {
        if (index < 0 || index >= count) return {TKey{}, TValue{}};
        return {keys[static_cast<std::size_t>(index)], values[static_cast<std::size_t>(index)]};
    }
    // The value of the first pair with key (the indexer by key); the default value when none.
    TValue GetValue(const TKey& key) const {
        TValue value{};
        TryGetValue(key, value);
        return value;
    }
    // The key of the first pair whose value equals value (the indexer by value); the default key
    // when none.
    TKey KeyOf(const TValue& value) const {
        for (int i = 0; i < count; ++i) {
            const auto& stored = values[static_cast<std::size_t>(i)];
            if (!Halcyra::Extensions::Detail::IsNullReference(stored) &&
                Halcyra::Extensions::Detail::OwnEquals(stored, value))
                return keys[static_cast<std::size_t>(i)];
        }
        return TKey{};
    }
    // True with the value of the first pair with key; false with the default value.
    bool TryGetValue(const TKey& key, TValue& value) const {
        const int p = IndexOfKey(key);
        value = p < 0 ? TValue{} : values[static_cast<std::size_t>(p)];
        return p >= 0;
    }
    // The position of the first pair with key, or -1.
    int IndexOfKey(const TKey& key) const {
        for (int i = 0; i < count; ++i) {
            const auto& stored = keys[static_cast<std::size_t>(i)];
            if (!Halcyra::Extensions::Detail::IsNullReference(stored) &&
                Halcyra::Extensions::Detail::OwnEquals(stored, key))
                return i;
        }
        return -1;
    }

    // Overwrites the value of the first pair with key (the indexer's write); a missing key adds
    // nothing.
    void SetValue(const TKey& key, TValue value) {
        const int p = IndexOfKey(key);
        if (p >= 0) values[static_cast<std::size_t>(p)] = std::move(value);
    }
    // Appends the pair at position Count() without looking for the key.
    void Add(TKey key, TValue value) {
        // Only arrays of length 0 lack a slot here; the invariant keeps one spare otherwise.
        if (count >= Capacity()) Grow();
        keys[static_cast<std::size_t>(count)] = std::move(key);
        values[static_cast<std::size_t>(count)] = std::move(value);
        ++count;
        if (count == Capacity()) Grow();
    }
    // Appends the source's pairs in its order; the dictionary itself as the source doubles it.
    void AddRange(const CustomDictionary& range) {
        const int n = range.count;
        for (int i = 0; i < n; ++i) {
            // Copied first: adding to this dictionary may move the source's arrays.
            auto key = range.keys[static_cast<std::size_t>(i)];
            auto value = range.values[static_cast<std::size_t>(i)];
            Add(std::move(key), std::move(value));
        }
    }
    void AddRange(const CustomDictionary* range) {
        if (range != nullptr) AddRange(*range);
    }
    // Removes the first pair with key; the later pairs move one place toward the front.
    void Remove(const TKey& key) {
        const int p = IndexOfKey(key);
        if (p < 0) return;
        keys[static_cast<std::size_t>(p)] = TKey{};
        values[static_cast<std::size_t>(p)] = TValue{};
        Halcyra::Extensions::CollectionsExtensions::ShiftLeft(keys, p + 1);
        Halcyra::Extensions::CollectionsExtensions::ShiftLeft(values, p + 1);
        --count;
    }
    // Count() becomes 0 and every slot default; the capacity stays.
    void Clear() {
        for (auto& key : keys) key = TKey{};
        for (auto& value : values) value = TValue{};
        count = 0;
    }

    // The saved form; defined in CustomDictionaryJson.h.
    template <class K, class V>
    friend void to_json(Engine::Json::Value& j, const CustomDictionary<K, V>& d);
    template <class K, class V>
    friend void from_json(const Engine::Json::Value& j, CustomDictionary<K, V>& d);

private:
    void Grow() {
        const std::size_t length = keys.size() + kGrowthStep;
        keys.resize(length);
        values.resize(length);
    }

    // Restores the invariants after a load: equal lengths, 0 <= count < capacity, default spares.
    void Repair() {
        Detail::DictionaryRepair r;
        r.keysLength = static_cast<int>(keys.size());
        r.valuesLength = static_cast<int>(values.size());
        r.count = count;
        const std::size_t length = std::min(keys.size(), values.size());
        keys.resize(length);
        values.resize(length);
        r.keptLength = static_cast<int>(length);
        if (count < 0) count = 0;
        if (count > r.keptLength) count = r.keptLength;
        r.keptCount = count;
        // A full dictionary keeps its pairs and gets its spare slot back.
        if (count == Capacity()) Grow();
        r.grownTo = Capacity() != r.keptLength ? Capacity() : 0;
        for (std::size_t i = static_cast<std::size_t>(count); i < keys.size(); ++i) {
            if (Halcyra::Extensions::Detail::OwnEquals(keys[i], TKey{}) &&
                Halcyra::Extensions::Detail::OwnEquals(values[i], TValue{}))
                continue;
            keys[i] = TKey{};
            values[i] = TValue{};
            ++r.sparesCleared;
        }
        const bool repaired = r.keysLength != r.valuesLength || r.count != r.keptCount || r.grownTo != 0 ||
                              r.sparesCleared != 0;
        if (repaired) Detail::LogDictionaryRepair(r);
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    int count = 0;
};

// {"keys","values","count"} with both arrays at full length; reading repairs a damaged form.
// Defined in CustomDictionaryJson.h: include it where a dictionary is written or read.
template <class TKey, class TValue>
void to_json(Engine::Json::Value& j, const CustomDictionary<TKey, TValue>& d);
template <class TKey, class TValue>
void from_json(const Engine::Json::Value& j, CustomDictionary<TKey, TValue>& d);

}  // namespace External
