#pragma once
// The per-scene registry: at most one object per exact run-time type, and the life cycle of what
// it holds. Registering wakes an object, queues its start, activates it and hands it to the
// update manager; OnStart runs the queued starts; Dispose disposes everything, newest first.
// Any code reaches the newest Core through Core::Instance() and its lookup by exact type.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/ContextLocal.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/IComponentHolder.h"
#include "framework/core/KeyTable.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/ObjectRef.h"

namespace Halcyra {

class Core;

namespace Detail {
// The newest Core, one per engine context; nothing but the end of the context clears it.
struct NewestCore {
    std::shared_ptr<Core> core;
};
}  // namespace Detail

class Core : public Components::IComponentHolder, public IStart, public IDisposable {
public:
    // Builds a Core; the newest always becomes Instance (and is kept alive by it until a newer one
    // replaces it). A Core built earlier stays usable through the references held to it.
    static std::shared_ptr<Core> Create();
    // The newest Core of the engine context, or nullptr before the first (a new context, as an
    // engine reset in tests makes, starts without one). Main thread.
    static Core* Instance() { return Engine::ContextLocal<Detail::NewestCore>().core.get(); }

    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;
    ~Core() override;

    bool IsReady() const { return _isReady; }
    // Called by the scene starter once managers and its own wrappers are in; nothing clears it.
    void SetReady() { _isReady = true; }

    // Registration (Add) and removal (Remove<T>, on this Core) come from IComponentHolder.
    using IComponentHolder::Add;
    using IComponentHolder::Remove;

    // The object registered under exactly T in Core::Instance() (not in the Core it is called
    // on); never found through a base class or an interface. nullptr when there is none, when no
    // Core exists, or when the engine object it was has been destroyed. The pointer is valid while
    // that Core holds the object; do not keep it beyond the scene.
    template <class T>
    static T* Get() {
        Core* core = Instance();
        if (core == nullptr) return nullptr;
        return static_cast<T*>(core->Find(Extensions::HashCodeTypeTool::GetCachedHashCode<T>()));
    }

    // In Core::Instance(): when an entry exists under T it now refers to the given object; no
    // life-cycle call for either object, and the start and update lists stay as they are.
    template <class T>
    static void Replace(std::shared_ptr<T> instance) {
        if (Core* core = Instance()) core->ReplaceEntry(Offer<T>(ObjectRef(instance), instance.get()));
    }
    template <class T>
    static void Replace(T* instance) {
        if (Core* core = Instance())
            core->ReplaceEntry(Offer<T>(ObjectRef::FromPointer(instance), instance));
    }

    // The scene start: every queued IStart in registration order, once. An IStart registered
    // during this walk is started in it; one registered afterwards is never started.
    void OnStart() override;
    // The scene end: every disposable registered object, newest first. The table, the start list
    // and Instance stay as they are.
    void Dispose() override;

    // For tests and tools, not for game code. What this Core took, in registration order: each
    // stored object's exact type, and each component wrapper where it was linked (Linked true;
    // what it added follows it). Depth is 0 for what was registered directly and one more for
    // what was registered while another registration was in progress (a wrapper's content, or
    // what an object registered as it woke). A duplicate that was turned away is not listed; an
    // object removed later still is.
    struct RegistrationRecord {
        std::string Name;
        bool Linked = false;
        int Depth = 0;
    };
    std::vector<RegistrationRecord> Registrations() const;
    // For tests: called with each object's exact type right before Dispose disposes it. One
    // observer per Core; a new one replaces it, an empty function clears it.
    void SetDisposeObserver(std::function<void(const std::type_info&)> observer) {
        _disposeObserver = std::move(observer);
    }

protected:
    Core();
    void AddComponent(const Components::ComponentOffer& offer) final;
    void RemoveComponent(int32_t namedKey) final;

private:
    struct Entry {
        ObjectRef Object;
        // The object seen as the type of its key.
        void* AsKey = nullptr;
        IDisposable* Disposable = nullptr;
        void* Resolve() const {
            return !Object.IsEngineObject() || Object.Get() != nullptr ? AsKey : nullptr;
        }
    };
    struct StartEntry {
        ObjectRef Object;
        IStart* Start = nullptr;
    };

    void* Find(int32_t key) const {
        const Entry* entry = _data.Find(key);
        return entry == nullptr ? nullptr : entry->Resolve();
    }
    void ReplaceEntry(const Components::ComponentOffer& offer);

    bool _isReady = false;
    // The registered objects by key; _order keeps the keys in registration order.
    Detail::KeyTable<Entry> _data;
    std::vector<int32_t> _order;
    // Held strongly: an object taken out with Remove<T> stays here.
    std::vector<StartEntry> _starts;
    // Type pointers only: names are made when Registrations() is asked.
    struct LogEntry {
        const std::type_info* Type = nullptr;
        bool Linked = false;
        int Depth = 0;
    };
    std::vector<LogEntry> _log;
    // Registrations in progress, for the log's depths.
    int _adding = 0;
    std::function<void(const std::type_info&)> _disposeObserver;
};

}  // namespace Halcyra
