/*
 * Linear probing over a power-of-two table where 0 means a free slot, which is why key 0 is never
 * stored. Insert grows the table before more than half of it fills, so each probe meets a free
 * slot and ends. Erase closes the gap it makes, because Contains stops at the first free slot.
 */
#include "framework/pools/PoolMark.h"

namespace Halcyra::Pools::Detail {

bool IdentitySet::Contains(uint64_t key) const {
    if (count_ == 0 || key == 0) return false;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
        if (slots_[i] == 0) return false;
        if (slots_[i] == key) return true;
    }
}

bool IdentitySet::Insert(uint64_t key) {
    if (key == 0 || Contains(key)) return false;
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(key);
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = key;
    ++count_;
    return true;
}

bool IdentitySet::Erase(uint64_t key) {
    if (count_ == 0 || key == 0) return false;
    size_t hole = Home(key);
    while (true) {
        if (slots_[hole] == 0) return false;
        if (slots_[hole] == key) break;
        hole = (hole + 1) & mask_;
    }
    // Backward shift: later entries of the run move into the hole unless their home lies between.
    for (size_t next = (hole + 1) & mask_; slots_[next] != 0; next = (next + 1) & mask_) {
        const size_t home = Home(slots_[next]);
        // With hole 3 and next 5, a key whose home is 4 stays (1 < 2), while one whose home is 3
        // moves (2 >= 2).
        if (((next - home) & mask_) >= ((next - hole) & mask_)) {
            slots_[hole] = slots_[next];
            hole = next;
        }
    }
    slots_[hole] = 0;
    --count_;
    return true;
}

void IdentitySet::Clear() {
    slots_.assign(slots_.size(), 0);
    count_ = 0;
}

void IdentitySet::Grow() {
    std::vector<uint64_t> old = std::move(slots_);
    const size_t size = old.empty() ? 16 : old.size() * 2;
    slots_.assign(size, 0);
    mask_ = size - 1;
    shift_ = 64;
    // Home then keeps the product's top bits: 16 slots give shift_ 60, so four bits.
    for (size_t s = size; s > 1; s >>= 1) --shift_;
    count_ = 0;
    for (uint64_t key : old)
        if (key != 0) Insert(key);
}

}  // namespace Halcyra::Pools::Detail
