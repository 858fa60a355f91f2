#pragma once
// ReactiveCollection<T>: a list that streams its additions, removals, resets and count changes.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/reactive/Subject.h"

namespace Engine {

template <class T>
struct CollectionAddEvent {
    int Index = 0;
    T Value{};
};

template <class T>
struct CollectionRemoveEvent {
    int Index = 0;
    T Value{};
};

// Each change is made first, then streamed: the change's own stream, then the count change (the
// new count, only when it changed). Streams have no current value and no replay. Main thread.
template <class T>
class ReactiveCollection {
public:
    ReactiveCollection() = default;
    ReactiveCollection(const ReactiveCollection&) = delete;
    ReactiveCollection& operator=(const ReactiveCollection&) = delete;

    // Appends item; streams the addition at index Count()-1, then the new count.
    void Add(T item) {
        items_.push_back(std::move(item));
        const int index = Count() - 1;
        added_.OnNext({index, items_.back()});
        countChanged_.OnNext(Count());
    }
    // Removes the first item equal to item; false when there is none.
    bool Remove(const T& item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        RemoveAt(static_cast<int>(it - items_.begin()));
        return true;
    }
    // Throws std::out_of_range for an index outside 0..Count()-1.
    void RemoveAt(int index) {
        CheckIndex(index);
        T value = std::move(items_[static_cast<size_t>(index)]);
        items_.erase(items_.begin() + index);
        removed_.OnNext({index, value});
        countChanged_.OnNext(Count());
    }
    // Always streams a reset; a count change only when there were items.
    void Clear() {
        const bool hadItems = !items_.empty();
        items_.clear();
        reset_.OnNext(Unit{});
        if (hadItems) countChanged_.OnNext(0);
    }

    // Throws std::out_of_range for an index outside 0..Count()-1.
    const T& operator[](int index) const {
        CheckIndex(index);
        return items_[static_cast<size_t>(index)];
    }
    int Count() const { return static_cast<int>(items_.size()); }
    // Iteration in index order; a change made during it invalidates it, as for std::vector.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // The streams: each subscriber hears the changes made after it subscribed.
    Observable<CollectionAddEvent<T>> ObserveAdd() const { return added_.AsObservable(); }
    Observable<CollectionRemoveEvent<T>> ObserveRemove() const { return removed_.AsObservable(); }
    Observable<Unit> ObserveReset() const { return reset_.AsObservable(); }
    Observable<int> ObserveCountChanged() const { return countChanged_.AsObservable(); }

private:
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count())
            throw std::out_of_range("[Reactive] collection index " + std::to_string(index) + " outside 0.." +
                                    std::to_string(Count() - 1));
    }
    std::vector<T> items_;
    Subject<CollectionAddEvent<T>> added_;
    Subject<CollectionRemoveEvent<T>> removed_;
    Subject<Unit> reset_;
    Subject<int> countChanged_;
};

}  // namespace Engine
