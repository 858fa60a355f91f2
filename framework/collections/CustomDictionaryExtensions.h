#pragma once
// Stepping through a CustomDictionary by key, with optional wrap-around, and add-or-overwrite.
// Stepping from the pair with key: the next (or previous) pair's key or value; from the last
// (or first) pair, or from a key that is not stored, the first (or last) pair's with isLoop,
// else the default. An empty dictionary gives the default.
#include "framework/collections/CustomDictionary.h"

namespace External::Extensions {

class CustomDictionaryExtensions {
public:
    template <class K, class V>
    static K GetNextKey(const CustomDictionary<K, V>& dictionary, const std::type_identity_t<K>& key,
                        bool isLoop = false) {
        return dictionary.PairAt(NextPosition(dictionary, key, isLoop)).first;
    }
    template <class K, class V>
    static K GetPreviousKey(const CustomDictionary<K, V>& dictionary, const std::type_identity_t<K>& key,
                            bool isLoop = false) {
        return dictionary.PairAt(PreviousPosition(dictionary, key, isLoop)).first;
    }
    template <class K, class V>
    static V GetNextValue(const CustomDictionary<K, V>& dictionary, const std::type_identity_t<K>& key,
                          bool isLoop = false) {
        return dictionary.PairAt(NextPosition(dictionary, key, isLoop)).second;
    }
    template <class K, class V>
    static V GetPreviousValue(const CustomDictionary<K, V>& dictionary, const std::type_identity_t<K>& key,
                              bool isLoop = false) {
        return dictionary.PairAt(PreviousPosition(dictionary, key, isLoop)).second;
    }

    // Overwrites the value of the first pair with key, or adds the pair when there is none.
    template <class K, class V>
    static void AddOrSetValue(CustomDictionary<K, V>& dictionary, const std::type_identity_t<K>& key,
                              std::type_identity_t<V> value) {
        if (dictionary.IndexOfKey(key) >= 0)
            dictionary.SetValue(key, std::move(value));
        else
            dictionary.Add(key, std::move(value));
    }

private:
    // -1 (the default pair) when there is no neighbour.
    template <class K, class V>
    static int NextPosition(const CustomDictionary<K, V>& dictionary, const K& key, bool isLoop) {
        if (dictionary.Count() == 0) return -1;
        const int p = dictionary.IndexOfKey(key);
        if (p >= 0 && p < dictionary.Count() - 1) return p + 1;
        return isLoop ? 0 : -1;
    }
    template <class K, class V>
    static int PreviousPosition(const CustomDictionary<K, V>& dictionary, const K& key, bool isLoop) {
        if (dictionary.Count() == 0) return -1;
        const int p = dictionary.IndexOfKey(key);
        if (p > 0) return p - 1;
        return isLoop ? dictionary.Count() - 1 : -1;
    }
};

}  // namespace External::Extensions
