#pragma once
// Small generic helpers over arrays, lists, two-dimensional arrays and any collection.
//  - arrays (std::vector<T>): IndexOf, Contains, Add, ShiftLeft, CopyTo, Shuffle,
//    IsEqualWithoutOrder, neighbours, random picks
//  - two-dimensional arrays (Array2D<T>): Copy, IsEqual, random picks
//  - lists (List<T>, and any std::vector for the list-only helpers): GetLast, RemoveLast, MoveUp,
//    MoveDown, neighbours, ranged random pick
//  - any collection: AddIfNotContains, RemoveIfContains, AddRangeWithoutNulls, IsHaveNullElements
// Random picks draw from Engine::Random (tests script it). Empty collections give the default
// value, -1 or false; nothing here reports an error. Main thread (the shared random generator).
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <numeric>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/Random.h"
#include "framework/collections/Array2D.h"
#include "framework/collections/ElementEquality.h"

namespace Halcyra::Extensions {

// A growable list. It is a std::vector; the type only picks the list form of the neighbour
// helpers (an element that is not there has no neighbour, and the list's own search is used).
template <class T>
class List : public std::vector<T> {
public:
    using std::vector<T>::vector;
    List() = default;
    List(std::vector<T> items) : std::vector<T>(std::move(items)) {}  // NOLINT: a list is a vector
};

namespace Detail {

template <class C>
concept Sequence = requires(const C& c) {
    std::begin(c);
    std::end(c);
};

// The collection's own membership test: a keyed look-up where it has one, else a linear search.
template <class C, class T>
bool SequenceContains(const C& collection, const T& item) {
    if constexpr (requires { collection.find(item) != collection.end(); }) {
        return collection.find(item) != collection.end();
    } else {
        return std::find(std::begin(collection), std::end(collection), item) != std::end(collection);
    }
}

template <class C>
std::size_t SequenceSize(const C& collection) {
    if constexpr (requires { collection.size(); })
        return static_cast<std::size_t>(collection.size());
    else
        return static_cast<std::size_t>(std::distance(std::begin(collection), std::end(collection)));
}

inline int Draw(std::size_t count) {
    return Engine::Random::Range(0, static_cast<int>(count));
}

// The drawn position when it is not excluded; else a uniform pick among the positions that are
// not excluded, which is what redrawing until one turns up gives, but it ends even when there
// is none (then the drawn element stands, as for a one-element collection).
template <class T, class Excluded>
const T& PickAvoiding(const std::vector<T>& items, Excluded excluded) {
    const std::size_t drawn = static_cast<std::size_t>(Draw(items.size()));
    if (!excluded(items[drawn])) return items[drawn];
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (!excluded(items[i])) others.push_back(i);
    if (others.empty()) return items[drawn];
    return items[others[static_cast<std::size_t>(Draw(others.size()))]];
}

template <class T>
int ListIndexOf(const std::vector<T>& list, const std::type_identity_t<T>& element) {
    auto it = std::find(list.begin(), list.end(), element);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

template <class T>
T NextAt(const std::vector<T>& items, int position, bool isLooped) {
    if (position < static_cast<int>(items.size()) - 1) return items[static_cast<std::size_t>(position) + 1];
    return isLooped ? items.front() : T{};
}

template <class T>
T PreviousAt(const std::vector<T>& items, int position, bool isLooped) {
    if (position < 0) return T{};
    if (position > 0) return items[static_cast<std::size_t>(position) - 1];
    return isLooped ? items.back() : T{};
}

}  // namespace Detail

class CollectionsExtensions {
public:
    // ---- arrays ----

    // The first position whose element is not null and equals element by the stored element's
    // own equality; -1 when there is none. A null element is never found.
    template <class T>
    static int IndexOf(const std::vector<T>& array, const std::type_identity_t<T>& element) {
        return IndexOf(array, element,
                       [](const T& stored, const T& other) { return Detail::OwnEquals(stored, other); });
    }
    // The same with the given equality (called as equalityComparer(stored, element)).
    template <class T, class Equality>
    static int IndexOf(const std::vector<T>& array, const std::type_identity_t<T>& element,
                       Equality equalityComparer) {
        if (Detail::IsNullReference(element)) return -1;
        for (std::size_t i = 0; i < array.size(); ++i)
            if (!Detail::IsNullReference(array[i]) && equalityComparer(array[i], element))
                return static_cast<int>(i);
        return -1;
    }

    // True when some element equals targetItem by the general equality (a null finds a null).
    template <class T>
    static bool Contains(const std::vector<T>& array, const std::type_identity_t<T>& targetItem) {
        for (const auto& item : array)
            if (Detail::GeneralEquals(item, targetItem)) return true;
        return false;
    }

    // A new array: the elements of array, then element. The given array is not changed.
    template <class T>
    static std::vector<T> Add(const std::vector<T>& array, std::type_identity_t<T> element) {
        std::vector<T> result;
        result.reserve(array.size() + 1);
        result.insert(result.end(), array.begin(), array.end());
        result.push_back(std::move(element));
        return result;
    }
    // A missing array gives a missing array.
    template <class T>
    static std::optional<std::vector<T>> Add(const std::vector<T>* array, std::type_identity_t<T> element) {
        if (array == nullptr) return std::nullopt;
        return Add(*array, std::move(element));
    }

    // Moves each element from startIndex up to the next-to-last position one place toward the
    // front, clearing the place it left; the last position is neither moved nor cleared.
    // startIndex below 1 is taken as 1.
    template <class T>
    static void ShiftLeft(std::vector<T>& array, int startIndex) {
        const std::size_t start = static_cast<std::size_t>(std::max(startIndex, 1));
        for (std::size_t p = start; p + 1 < array.size(); ++p) {
            array[p - 1] = std::move(array[p]);
            array[p] = T{};
        }
    }

    // Copies position by position for as long as both arrays have the position.
    template <class T>
    static void CopyTo(const std::vector<T>& sourceArray, std::vector<T>& targetArray) {
        const std::size_t n = std::min(sourceArray.size(), targetArray.size());
        std::copy_n(sourceArray.begin(), n, targetArray.begin());
    }

    // A new array with the same elements in random order, from a generator seeded by the clock.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& array) {
        Engine::SystemRandom random;
        return Shuffle(array, random);
    }
    // The same with the caller's generator: each element gets the generator's next number as its
    // key, in array order, and a stable sort by key makes the new order.
    template <class T>
    static std::vector<T> Shuffle(const std::vector<T>& array, Engine::SystemRandom& random) {
        std::vector<int32_t> keys(array.size());
        for (auto& key : keys) key = random.Next();
        std::vector<std::size_t> order(array.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        std::vector<T> result;
        result.reserve(array.size());
        for (std::size_t i : order) result.push_back(array[i]);
        return result;
    }

    // Equal lengths and every element of array found in compareArray; how often an element
    // occurs is not compared.
    template <class T>
    static bool IsEqualWithoutOrder(const std::vector<T>& array, const std::vector<T>& compareArray) {
        if (array.size() != compareArray.size()) return false;
        for (const auto& item : array)
            if (!Contains(compareArray, item)) return false;
        return true;
    }

    // The element after element (found with IndexOf); an element that is not there gives the
    // first element, whatever isLooped says; after the last, the first with isLooped, else default.
    template <class T>
    static T GetNextElement(const std::vector<T>& array, const std::type_identity_t<T>& element,
                            bool isLooped = false) {
        if (array.empty()) return T{};
        const int p = IndexOf(array, element);
        if (p < 0) return array.front();
        return Detail::NextAt(array, p, isLooped);
    }
    // The element before element; an element that is not there gives default; before the first,
    // the last with isLooped, else default.
    template <class T>
    static T GetPreviousElement(const std::vector<T>& array, const std::type_identity_t<T>& element,
                                bool isLooped = false) {
        if (array.empty()) return T{};
        return Detail::PreviousAt(array, IndexOf(array, element), isLooped);
    }

    template <class T>
    static T GetRandomElement(const std::vector<T>& array) {
        if (array.empty()) return T{};
        return array[static_cast<std::size_t>(Detail::Draw(array.size()))];
    }
    // A random element other than exceptElement; when every element equals it (a one-element
    // array among them), the drawn element is the answer.
    template <class T>
    static T GetRandomElement(const std::vector<T>& array, const std::type_identity_t<T>& exceptElement) {
        if (array.empty()) return T{};
        return Detail::PickAvoiding(
            array, [&](const T& item) { return Detail::GeneralEquals(item, exceptElement); });
    }
    // A random element that exceptCollection does not contain. When it contains the drawn one and
    // is at least as long as the array, or contains every element, the drawn element is the answer.
    template <class T, Detail::Sequence Except>
    requires(!std::is_convertible_v<const Except&, const T&>) static T
        GetRandomElement(const std::vector<T>& array, const Except& exceptCollection) {
        if (array.empty()) return T{};
        const std::size_t drawn = static_cast<std::size_t>(Detail::Draw(array.size()));
        if (!Detail::SequenceContains(exceptCollection, array[drawn])) return array[drawn];
        if (Detail::SequenceSize(exceptCollection) >= array.size()) return array[drawn];
        std::vector<std::size_t> others;
        for (std::size_t i = 0; i < array.size(); ++i)
            if (!Detail::SequenceContains(exceptCollection, array[i])) others.push_back(i);
        if (others.empty()) return array[drawn];
        return array[others[static_cast<std::size_t>(Detail::Draw(others.size()))]];
    }

    // ---- two-dimensional arrays ----

    // Copies every [i, j] of array into targetArray; positions the target lacks are skipped.
    template <class T>
    static void Copy(const Array2D<T>& array, Array2D<T>& targetArray) {
        for (int i = 0; i < array.Rows(); ++i)
            for (int j = 0; j < array.Columns(); ++j)
                if (targetArray.Contains(i, j)) targetArray(i, j) = array(i, j);
    }
    // Same element count and, at every [i, j] of array, equal elements. Arrays of one count but
    // different shapes are not equal.
    template <class T>
    static bool IsEqual(const Array2D<T>& array, const Array2D<T>& compareArray) {
        if (array.Length() != compareArray.Length()) return false;
        if (array.Rows() != compareArray.Rows()) return false;
        for (int i = 0; i < array.Rows(); ++i)
            for (int j = 0; j < array.Columns(); ++j)
                if (!Detail::OwnEquals(compareArray(i, j), array(i, j))) return false;
        return true;
    }
    // The element at row R(0, rows) and column R(0, columns), drawn in that order.
    template <class T>
    static T GetRandomElement(const Array2D<T>& array) {
        return GetRandomElement(array, 0, array.Rows(), 0, array.Columns());
    }
    // The element at row R(minX, maxX) and column R(minY, maxY); default when the drawn place
    // lies outside the array.
    template <class T>
    static T GetRandomElement(const Array2D<T>& array, int minX, int maxX, int minY, int maxY) {
        if (array.Length() == 0) return T{};
        const int row = Engine::Random::Range(minX, maxX);
        const int column = Engine::Random::Range(minY, maxY);
        return array.Contains(row, column) ? array(row, column) : T{};
    }

    // ---- lists ----

    template <class T>
    static T GetLast(const std::vector<T>& list) {
        return list.empty() ? T{} : list.back();
    }
    template <class T>
    static void RemoveLast(std::vector<T>& list) {
        if (!list.empty()) list.pop_back();
    }
    // Swaps item with the element before it when the list's search finds it above position 0.
    template <class T>
    static void MoveUp(std::vector<T>& collection, const std::type_identity_t<T>& item) {
        const int p = Detail::ListIndexOf(collection, item);
        if (p > 0)
            std::swap(collection[static_cast<std::size_t>(p)], collection[static_cast<std::size_t>(p) - 1]);
    }
    // Swaps item with the element after it when the list's search finds it below the last position.
    template <class T>
    static void MoveDown(std::vector<T>& collection, const std::type_identity_t<T>& item) {
        const int p = Detail::ListIndexOf(collection, item);
        if (p >= 0 && p < static_cast<int>(collection.size()) - 1)
            std::swap(collection[static_cast<std::size_t>(p)], collection[static_cast<std::size_t>(p) + 1]);
    }

    // The list form: an element that is not there has no neighbour (default).
    template <class T>
    static T GetNextElement(const List<T>& list, const std::type_identity_t<T>& element,
                            bool isLooped = false) {
        if (list.empty()) return T{};
        const int p = Detail::ListIndexOf(list, element);
        if (p < 0) return T{};
        return Detail::NextAt(list, p, isLooped);
    }
    template <class T>
    static T GetPreviousElement(const List<T>& list, const std::type_identity_t<T>& element,
                                bool isLooped = false) {
        if (list.empty()) return T{};
        return Detail::PreviousAt(list, Detail::ListIndexOf(list, element), isLooped);
    }

    // The element at R(startIndex, endIndex), endIndex first lowered to Count - 1 when it is past
    // the end; endIndex itself is picked only when it equals startIndex. Default when endIndex <
    // startIndex, the list is empty, or startIndex lies outside the list.
    template <class T>
    static T GetRandomElement(const std::vector<T>& list, int startIndex, int endIndex) {
        if (endIndex < startIndex || list.empty()) return T{};
        const int count = static_cast<int>(list.size());
        if (endIndex >= count) endIndex = count - 1;
        if (startIndex < 0 || startIndex >= count || endIndex < startIndex) return T{};
        return list[static_cast<std::size_t>(Engine::Random::Range(startIndex, endIndex))];
    }

    // ---- any collection ----

    // Adds item when the collection's own membership test does not find it.
    template <class C, class T>
    static void AddIfNotContains(C& collection, const T& item) {
        if (Detail::SequenceContains(collection, item)) return;
        AddTo(collection, item);
    }
    // Takes out one occurrence of item when the collection holds it.
    template <class C, class T>
    static void RemoveIfContains(C& collection, const T& item) {
        if constexpr (requires {
                          collection.find(item);
                          collection.erase(collection.find(item));
                      }) {
            auto it = collection.find(item);
            if (it != collection.end()) collection.erase(it);
        } else {
            auto it = std::find(std::begin(collection), std::end(collection), item);
            if (it != std::end(collection)) collection.erase(it);
        }
    }
    // Adds every element of addingCollection in order except destroyed engine objects; a null
    // reference itself is added.
    template <class C, Detail::Sequence A>
    static void AddRangeWithoutNulls(C& collection, const A& addingCollection) {
        for (const auto& item : addingCollection)
            if (!Detail::IsReportedNull(item)) AddTo(collection, item);
    }
    // Nothing when either collection is missing.
    template <class C, class A>
    static void AddRangeWithoutNulls(C* collection, const A* addingCollection) {
        if (collection != nullptr && addingCollection != nullptr)
            AddRangeWithoutNulls(*collection, *addingCollection);
    }
    // True as soon as an element is null or a destroyed engine object; false for an empty one.
    template <Detail::Sequence C>
    static bool IsHaveNullElements(const C& collection) {
        for (const auto& item : collection)
            if (Detail::IsNullOrDestroyed(item)) return true;
        return false;
    }
    // A missing collection counts as having nulls.
    template <class C>
    static bool IsHaveNullElements(const C* collection) {
        return collection == nullptr || IsHaveNullElements(*collection);
    }

private:
    template <class C, class T>
    static void AddTo(C& collection, const T& item) {
        if constexpr (requires { collection.push_back(item); })
            collection.push_back(item);
        else
            collection.insert(item);
    }
};

}  // namespace Halcyra::Extensions
