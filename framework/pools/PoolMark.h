#pragma once
// How a pool knows, without searching its stacks, that an object is idle in it already: a plain
// object that derives from PoolMark carries the mark itself; any other object is looked up by
// identity (its address, or for an engine object its instance id, which is never reused) in a
// set the pool keeps. Objects are told apart by identity only, never by their own equality:
// entities compare equal by id, and ids repeat across scenes.
//
// Sections: PoolMark; Detail::IdentitySet; Detail::IdleKey and KeyOf; Detail::IdleMarks;
// Detail::IdleStack.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace Halcyra::Pools {

namespace Detail {
class IdleMarks;
}

// Set while the object waits in a pool; a pooled object is in at most one pool at a time.
class PoolMark {
public:
    PoolMark() = default;
    // A copy is a new object, idle nowhere.
    PoolMark(const PoolMark&) noexcept {}
    PoolMark& operator=(const PoolMark&) noexcept { return *this; }

    bool IsIdleInPool() const { return _idleInPool; }

private:
    friend class Detail::IdleMarks;
    bool _idleInPool = false;
};

namespace Detail {

// A set of non-zero 64-bit identities: open addressing, so marking and unmarking allocate
// nothing once the table has grown to the pool's size.
class IdentitySet {
public:
    bool Contains(uint64_t key) const;
    // False when the key was there already.
    bool Insert(uint64_t key);
    bool Erase(uint64_t key);
    void Clear();
    size_t Size() const { return count_; }

private:
    size_t Home(uint64_t key) const {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
    }
    void Grow();

    std::vector<uint64_t> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
    uint32_t shift_ = 64;
};

// What stands for one object in the idle bookkeeping: its own mark, or else its identity.
struct IdleKey {
    PoolMark* Mark = nullptr;
    uint64_t Identity = 0;
    bool IsEmpty() const { return Mark == nullptr && Identity == 0; }
};

// Engine objects are keyed by instance id (tagged so it never meets an address): an idle copy may
// be destroyed with its scene, and its address reused, while the pool still lists it.
inline constexpr uint64_t kEngineIdentityTag = uint64_t{1} << 63;

template <class T>
IdleKey KeyOf(T* object) {
    IdleKey key;
    if (object == nullptr) return key;
    using Plain = std::remove_cv_t<T>;
    Plain* mutableObject = const_cast<Plain*>(object);
    if constexpr (std::is_base_of_v<Engine::Object, Plain>) {
        key.Identity = kEngineIdentityTag | static_cast<uint32_t>(object->GetInstanceID());
        return key;
    } else if constexpr (std::is_base_of_v<PoolMark, Plain>) {
        key.Mark = mutableObject;
        return key;
    } else if constexpr (std::is_polymorphic_v<Plain>) {
        if (auto* engine = dynamic_cast<const Engine::Object*>(object)) {
            key.Identity = kEngineIdentityTag | static_cast<uint32_t>(engine->GetInstanceID());
            return key;
        }
        if ((key.Mark = dynamic_cast<PoolMark*>(mutableObject)) != nullptr) return key;
        key.Identity = reinterpret_cast<uintptr_t>(dynamic_cast<const void*>(object));
        return key;
    } else {
        key.Identity = reinterpret_cast<uintptr_t>(object);
        return key;
    }
}

// The idle objects of one pool. Marks are only touched while the object is alive: plain objects
// are held by the pool; engine objects never use their mark.
class IdleMarks {
public:
    IdleMarks() = default;
    IdleMarks(const IdleMarks&) = delete;
    IdleMarks& operator=(const IdleMarks&) = delete;

    bool IsIdle(const IdleKey& key) const {
        return key.Mark != nullptr ? key.Mark->_idleInPool
                                   : key.Identity != 0 && others_.Contains(key.Identity);
    }
    // False, and nothing changes, when the object is idle already (here, or for a marked object
    // in any pool).
    bool Mark(const IdleKey& key) {
        if (key.Mark != nullptr) {
            if (key.Mark->_idleInPool) return false;
            key.Mark->_idleInPool = true;
            return true;
        }
        return key.Identity != 0 && others_.Insert(key.Identity);
    }
    void Unmark(const IdleKey& key) {
        if (key.Mark != nullptr)
            key.Mark->_idleInPool = false;
        else if (key.Identity != 0)
            others_.Erase(key.Identity);
    }
    void Clear() { others_.Clear(); }

private:
    IdentitySet others_;
};

inline bool IsLive(const Engine::RefBase& handle) {
    return handle.GetObject() != nullptr;
}
template <class T>
bool IsLive(const std::shared_ptr<T>& handle) {
    return handle != nullptr;
}

// One pool stack: the newest idle object on top. Read-only to everyone but the pools.
template <class H>
class IdleStack {
public:
    struct Entry {
        H Handle;
        IdleKey Key;
    };

    size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // The object handed out next (before liveness checks); the stack must not be empty.
    const H& Top() const { return entries_.back().Handle; }
    // From the bottom (0) up.
    const H& At(size_t index) const { return entries_[index].Handle; }

    // For the pools.
    void Push(H handle, IdleKey key) { entries_.push_back({std::move(handle), key}); }
    // Pops until a live object comes up, unmarking everything popped; empty when none is left.
    H PopLive(IdleMarks& marks) {
        while (!entries_.empty()) {
            Entry entry = std::move(entries_.back());
            entries_.pop_back();
            const bool live = IsLive(entry.Handle);
            // A dead engine object has no mark to touch, only its identity.
            if (live || entry.Key.Mark == nullptr) marks.Unmark(entry.Key);
            if (live) return std::move(entry.Handle);
        }
        return H{};
    }
    void Release(IdleMarks& marks) {
        for (auto& entry : entries_)
            if (IsLive(entry.Handle) || entry.Key.Mark == nullptr) marks.Unmark(entry.Key);
        entries_.clear();
    }

private:
    std::vector<Entry> entries_;
};

}  // namespace Detail

}  // namespace Halcyra::Pools
