#pragma once
// Add-or-overwrite for any general key-value map (std::map, std::unordered_map and the like).
#include <utility>

namespace Extensions {

class DictionaryExtensions {
public:
    // Overwrites the value under key when the map holds the key; otherwise inserts the pair.
    template <class Map, class K, class V>
    static void AddOrSetValue(Map& dictionary, const K& key, V&& value) {
        auto it = dictionary.find(key);
        if (it != dictionary.end())
            it->second = std::forward<V>(value);
        else
            dictionary.emplace(key, std::forward<V>(value));
    }
};

}  // namespace Extensions
