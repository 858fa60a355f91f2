#pragma once
// Random draws over the declared constants of an enumeration, and their number. T needs its
// EnumValues<T> list (framework/collections/EnumValues.h). Draws come from Engine::Random (tests
// script it). The first argument only serves to call the helper on a value; it is not read.
#include <cstddef>
#include <vector>

#include "engine/base/Random.h"
#include "framework/collections/EnumValues.h"

namespace Halcyra::Extensions {

class EnumExtensions {
public:
    // A declared constant of T at R(0, number of constants); T{} when T declares none.
    template <HasEnumValues T>
    static T GetRandomElement(T enumCollection) {
        (void)enumCollection;
        return Draw<T>();
    }
    template <HasEnumValues T>
    static T GetRandomValue(const void* sender) {
        (void)sender;
        return Draw<T>();
    }
    // A declared constant other than exceptItem; exceptItem itself when it is the only one.
    template <HasEnumValues T>
    static T GetRandomValue(const void* sender, T exceptItem) {
        (void)sender;
        const auto& values = EnumValues<T>::Values;
        if (values.size() == 0) return T{};
        const T drawn = Draw<T>();
        if (drawn != exceptItem) return drawn;
        // Redrawing until another turns up picks uniformly among the others; this ends even
        // when there are none.
        std::vector<T> others;
        for (const T value : values)
            if (value != exceptItem) others.push_back(value);
        if (others.empty()) return drawn;
        return others[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(others.size())))];
    }
    template <HasEnumValues T>
    static int GetLength(const void* sender) {
        (void)sender;
        return static_cast<int>(EnumValues<T>::Values.size());
    }

private:
    template <class T>
    static T Draw() {
        const auto& values = EnumValues<T>::Values;
        if (values.size() == 0) return T{};
        return values[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(values.size())))];
    }
};

}  // namespace Halcyra::Extensions
