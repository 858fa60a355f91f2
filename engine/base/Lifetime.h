#pragma once
// The engine's one answer to "does it still live?". An owner (every engine object, every signal)
// holds a Lifetime, made with it; handles to the owner hold a LifeToken to the same small record
// and ask it in O(1), without touching the owner, which may be gone. The record outlives both
// sides for as long as either holds it.
#include <atomic>
#include <cstdint>
#include <utility>

namespace Engine {

namespace Detail {
struct LifeRecord {
    enum : uint8_t { Alive, Ended, Released };
    // The lifetime counts as one holder.
    std::atomic<uint32_t> holders{1};
    // Written by the owner's thread; atomic only so that a stray read elsewhere is no data race.
    std::atomic<uint8_t> state{Alive};
};
}  // namespace Detail

// A handle's view of an owner's life. Copies are cheap (one counter); any thread may copy or drop one.
class LifeToken {
public:
    LifeToken() = default;
    LifeToken(const LifeToken& o) noexcept : record_(o.record_) { Hold(); }
    LifeToken(LifeToken&& o) noexcept : record_(std::exchange(o.record_, nullptr)) {}
    LifeToken& operator=(const LifeToken& o) noexcept {
        if (record_ != o.record_) {
            Drop();
            record_ = o.record_;
            Hold();
        }
        return *this;
    }
    LifeToken& operator=(LifeToken&& o) noexcept {
        if (this != &o) {
            Drop();
            record_ = std::exchange(o.record_, nullptr);
        }
        return *this;
    }
    ~LifeToken() { Drop(); }

    // The owner exists and has not ended. False for an empty token.
    bool Alive() const {
        return record_ != nullptr &&
               record_->state.load(std::memory_order_relaxed) == Detail::LifeRecord::Alive;
    }
    // The owner's memory is gone (its address may be reused), or the token is empty. An ended owner
    // that still exists is not released yet.
    bool Released() const {
        return record_ == nullptr ||
               record_->state.load(std::memory_order_relaxed) == Detail::LifeRecord::Released;
    }
    // Whether the token was taken from an owner at all.
    bool Empty() const { return record_ == nullptr; }

private:
    friend class Lifetime;
    explicit LifeToken(Detail::LifeRecord* record) noexcept : record_(record) { Hold(); }
    void Hold() noexcept {
        if (record_) record_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    void Drop() noexcept {
        if (record_ && record_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete record_;
        record_ = nullptr;
    }
    Detail::LifeRecord* record_ = nullptr;
};

// The owner's side: alive from construction; End() when the owner dies but its memory stays
// (a destroyed engine object); released when the Lifetime itself goes. The shared record is made
// by the first Token(), so an owner nothing ever watched costs no allocation, and Alive() reads
// the owner's own flag. Not copyable: a copy of the owner is a new life and makes its own.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() {
        if (record_ == nullptr) return;
        record_->state.store(Detail::LifeRecord::Released, std::memory_order_relaxed);
        if (record_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete record_;
    }

    // From now on every token reads as not alive. A second call changes nothing.
    void End() {
        ended_ = true;
        if (record_ != nullptr) record_->state.store(Detail::LifeRecord::Ended, std::memory_order_relaxed);
    }
    bool Alive() const { return !ended_; }
    // On the owner's thread; the token itself may then go to any thread.
    LifeToken Token() const {
        if (record_ == nullptr) {
            record_ = new Detail::LifeRecord;
            if (ended_) record_->state.store(Detail::LifeRecord::Ended, std::memory_order_relaxed);
        }
        return LifeToken(record_);
    }

private:
    mutable Detail::LifeRecord* record_ = nullptr;
    bool ended_ = false;
};

}  // namespace Engine
