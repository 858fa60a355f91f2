#pragma once
// A table from type keys to values for the hot lookups (Core::Get, a bus finding a type's
// listeners). Type keys are hashes already, so a power-of-two table with linear probing finds
// them without the division std::unordered_map pays per lookup. Growing moves the values:
// do not keep pointers into the table across an insertion.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Halcyra::Detail {

template <class V>
class KeyTable {
public:
    // The value under the key, or nullptr.
    V* Find(int32_t key) {
        if (count_ == 0) return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & mask_) {
            Slot& slot = slots_[i];
            if (!slot.used) return nullptr;
            if (slot.key == key) return &slot.value;
        }
    }
    const V* Find(int32_t key) const { return const_cast<KeyTable*>(this)->Find(key); }
    bool Contains(int32_t key) const { return Find(key) != nullptr; }

    // The value under the key, made with V{} when absent.
    V& operator[](int32_t key) {
        if (V* found = Find(key)) return *found;
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        size_t i = Home(key);
        while (slots_[i].used) i = (i + 1) & mask_;
        slots_[i].used = true;
        slots_[i].key = key;
        ++count_;
        return slots_[i].value;
    }

    // Takes the key out; the later entries of its run move back so lookups still find them.
    bool Erase(int32_t key) {
        if (count_ == 0) return false;
        size_t hole = Home(key);
        while (true) {
            if (!slots_[hole].used) return false;
            if (slots_[hole].key == key) break;
            hole = (hole + 1) & mask_;
        }
        for (size_t next = (hole + 1) & mask_; slots_[next].used; next = (next + 1) & mask_) {
            const size_t home = Home(slots_[next].key);
            // Moves back only an entry whose home is not between the hole and it.
            if (((next - home) & mask_) >= ((next - hole) & mask_)) {
                slots_[hole] = std::move(slots_[next]);
                hole = next;
            }
        }
        slots_[hole] = Slot{};
        --count_;
        return true;
    }

    void Clear() {
        slots_.assign(slots_.size(), Slot{});
        count_ = 0;
    }
    size_t Size() const { return count_; }

    template <class F>
    void ForEach(F&& f) {
        for (auto& slot : slots_)
            if (slot.used) f(slot.key, slot.value);
    }

private:
    struct Slot {
        V value{};
        int32_t key = 0;
        bool used = false;
    };

    size_t Home(int32_t key) const {
        // Fibonacci hashing spreads keys that differ only in their low bits (collision probes).
        return static_cast<size_t>((static_cast<uint32_t>(key) * 2654435769u) >> shift_) & mask_;
    }
    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t size = old.empty() ? 16 : old.size() * 2;
        slots_ = std::vector<Slot>(size);
        mask_ = size - 1;
        shift_ = 32;
        for (size_t s = size; s > 1; s >>= 1) --shift_;
        count_ = 0;
        for (auto& slot : old)
            if (slot.used) (*this)[slot.key] = std::move(slot.value);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
    size_t mask_ = 0;
    uint32_t shift_ = 32;
};

}  // namespace Halcyra::Detail
