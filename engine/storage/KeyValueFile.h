#pragma once
// A small store of values by key in one JSON object file of the persistent data folder: what the
// preferences and the credential store share. Internal to storage.
//  - loaded on first use, from the data folder of that moment; Forget() makes the next use load again
//  - a change is in memory at once. A codec that writes at once has it written before the call
//    returns; one that defers (kDeferWrites) leaves it waiting for WritePending() or Flush(), so
//    many changes cost one write
//  - writes use AtomicWrite (owner-only 0600); a failed write is logged without the value and
//    returns false, the values stay in memory and the next change (even to the same value) or
//    Flush() writes again
//  - a missing file is an empty store; an unreadable one logs a warning; one that is not an object
//    of entries the codec accepts is renamed to "<file>.bad" with a warning, and the store starts empty
//  - nothing from the file's content or a value is ever logged
// Locked inside, so its calls may come from any thread; the stores' own APIs are main-thread only.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/FileSystem.h"

namespace Engine::Detail {

// The file, its file system and the lock: everything that does not depend on the value type.
class KeyValueFileBase {
public:
    KeyValueFileBase(std::string_view fileName, std::string_view tag) : fileName_(fileName), tag_(tag) {}
    KeyValueFileBase(const KeyValueFileBase&) = delete;
    KeyValueFileBase& operator=(const KeyValueFileBase&) = delete;

    // The file system for the next reads and writes; nullptr means FileSystem::Default(). The
    // caller keeps `fs` alive while it is set.
    void SetFileSystem(IFileSystem* fs) {
        std::lock_guard lock(mutex_);
        fs_ = fs;
    }

protected:
    ~KeyValueFileBase() = default;

    // Fixes the path from the data folder and reads the file: its JSON object, or nullopt (missing,
    // unreadable, or damaged and set aside). Call with the lock held.
    std::optional<nlohmann::json> ReadObject();
    // Moves the damaged file aside (an entry the codec refused). Call with the lock held.
    void SetAside();
    // Writes the object atomically and notes whether the disk now lags behind memory.
    bool WriteObject(const nlohmann::json& content);

    std::mutex mutex_;
    bool loaded_ = false;
    // The last write failed, so the next change must write even when it changes nothing.
    bool unsaved_ = false;
    // A deferred change the file has not seen yet.
    bool pending_ = false;

private:
    IFileSystem& Fs() { return fs_ != nullptr ? *fs_ : FileSystem::Default(); }

    std::string_view fileName_;
    std::string_view tag_;
    std::string path_;
    IFileSystem* fs_ = nullptr;
};

// Codec: `Value`; kFileName and kTag (the start of every log line); kDeferWrites (false: every
// change is written before it returns); `json Encode(const Value&)`;
// `std::optional<Value> Decode(const json&)`, nullopt for an entry that does not fit (the whole
// file then counts as damaged); `bool Same(const Value&, const Value&)`, true when writing the
// second over the first changes nothing.
template <class Codec>
class KeyValueFile final : public KeyValueFileBase {
public:
    using Value = typename Codec::Value;

    KeyValueFile() : KeyValueFileBase(Codec::kFileName, Codec::kTag) {}

    std::optional<Value> Get(const std::string& key) {
        std::lock_guard lock(mutex_);
        EnsureLoaded();
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    bool Has(const std::string& key) {
        std::lock_guard lock(mutex_);
        EnsureLoaded();
        return values_.count(key) > 0;
    }

    // False when a write made at once failed; a deferred change always succeeds.
    bool Set(const std::string& key, Value value) {
        std::lock_guard lock(mutex_);
        EnsureLoaded();
        auto it = values_.find(key);
        if (it != values_.end() && Codec::Same(it->second, value) && !unsaved_) return true;
        values_[key] = std::move(value);
        return Changed();
    }

    // A missing key is no error (and no write, unless an earlier one failed).
    bool Erase(const std::string& key) {
        std::lock_guard lock(mutex_);
        EnsureLoaded();
        if (values_.erase(key) == 0 && !unsaved_) return true;
        return Changed();
    }

    // Empties the store; the file is written empty.
    bool Clear() {
        std::lock_guard lock(mutex_);
        EnsureLoaded();
        values_.clear();
        return Changed();
    }

    // Writes the deferred changes, if any: once per frame. A write that failed is not tried again
    // here until something changes, so a full disk does not cost a failed write every frame.
    // False when the write failed.
    bool WritePending() {
        std::lock_guard lock(mutex_);
        if (!pending_) return true;
        return Write();
    }

    // Writes whatever the file lacks (deferred changes, or what a failed write left unsaved) now.
    // True when there was nothing to write or the write succeeded.
    bool Flush() {
        std::lock_guard lock(mutex_);
        if (!pending_ && !unsaved_) return true;
        return Write();
    }

    // Drops what is in memory, deferred changes included; the next call loads the file again.
    void Forget() {
        std::lock_guard lock(mutex_);
        loaded_ = false;
        pending_ = false;
        values_.clear();
    }

private:
    void EnsureLoaded() {
        if (loaded_) return;
        loaded_ = true;
        unsaved_ = false;
        pending_ = false;
        values_.clear();
        auto content = ReadObject();
        if (!content) return;
        for (const auto& [key, entry] : content->items()) {
            auto value = Codec::Decode(entry);
            if (!value) {
                values_.clear();
                SetAside();
                return;
            }
            values_.emplace(key, std::move(*value));
        }
    }

    bool Changed() {
        if constexpr (Codec::kDeferWrites) {
            pending_ = true;
            return true;
        } else {
            return Write();
        }
    }

    bool Write() {
        pending_ = false;
        nlohmann::json content = nlohmann::json::object();
        for (const auto& [key, value] : values_) content[key] = Codec::Encode(value);
        return WriteObject(content);
    }

    std::map<std::string, Value> values_;
};

}  // namespace Engine::Detail
