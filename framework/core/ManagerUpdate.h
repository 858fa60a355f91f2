#pragma once
// The tick dispatcher: three lists (per frame, fixed step, after the frame) walked in order of
// addition. The scene's one is registered in the Core and driven by a ComponentUpdate on the
// scene object "Managers"; every entity keeps a private one that it ticks itself.
//
// Re-entrancy: an object added during a pass of its list is ticked in that pass; an object
// removed during a pass is not ticked afterwards, and no other listed object misses the pass
// because of it; Clear ends a pass in progress. A throw from a tick ends that pass and
// propagates. Listed objects are held (plain objects strongly, engine objects by Ref) and stay
// alive at least until the pass that dropped them ends.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/LifeCycle.h"
#include "framework/core/ObjectRef.h"
#include "framework/core/SystemBase.h"

namespace Framework::Managers {

namespace Detail {

template <class I>
struct TickList {
    struct Entry {
        Halcyra::ObjectRef Object;
        // nullptr once taken out during a pass; such entries are swept when the pass ends.
        I* Target = nullptr;
    };
    std::vector<Entry> Items;
    // What passes in progress may still be calling into; released when the last one ends.
    std::vector<Halcyra::ObjectRef> Graveyard;
    int Walkers = 0;
    bool Dirty = false;
    // Bumped by Clear, which ends the passes in progress.
    uint32_t Generation = 0;

    void Append(const Halcyra::ObjectRef& object, I* target) { Items.push_back({object, target}); }
    void TakeOutFirst(const void* identity);
    void TakeOutAt(size_t index);
    // Moves everything out; what a pass may still be calling into goes to the graveyard.
    void Drop(std::vector<Halcyra::ObjectRef>& released);
    // After a pass: sweeps when no pass is left.
    void Settle();
};

}  // namespace Detail

class ManagerUpdate : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    ManagerUpdate();
    ~ManagerUpdate() override;

    // Attaches a ComponentUpdate driving this manager to the active scene object "Managers" in
    // the loaded scenes, made in the active scene when there is none. Needs this manager to be
    // owned by a shared_ptr (the Core registers it so).
    void OnAwake() override;

    // Files the object in each list whose interface it implements; no test for duplicates. Null,
    // or an object implementing none of the three, changes nothing.
    void Add(const Halcyra::ObjectRef& updatable);
    template <class T>
    void Add(const std::shared_ptr<T>& updatable) {
        Add(Halcyra::ObjectRef(updatable));
    }
    // For engine objects and for `this` of an object owned by a shared_ptr; anything else is
    // refused with an error line.
    template <class T>
    void Add(T* updatable) {
        AddChecked(Halcyra::ObjectRef::FromPointer(updatable));
    }
    // Takes the first occurrence of the object out of each list that holds it.
    void Remove(const Halcyra::ObjectRef& updatable) { RemoveIdentity(updatable.Identity()); }
    template <class T>
    void Remove(const std::shared_ptr<T>& updatable) {
        Remove(updatable.get());
    }
    template <class T>
    void Remove(T* updatable) {
        if (updatable == nullptr) return;
        if constexpr (std::is_polymorphic_v<T>)
            RemoveIdentity(dynamic_cast<const void*>(updatable));
        else
            RemoveIdentity(updatable);
    }
    // Empties the three lists; passes in progress end.
    void Clear();

    // One pass over the matching list. Nothing happens while Clear runs.
    void Tick();
    void FixedTick();
    void LateTick();

private:
    void AddChecked(const Halcyra::ObjectRef& updatable);
    void RemoveIdentity(const void* identity);
    template <class I, void (I::*Call)()>
    void Pass(Detail::TickList<I>& list);

    Detail::TickList<Halcyra::ITick> _ticks;
    Detail::TickList<Halcyra::ITickFixed> _fixedTicks;
    Detail::TickList<Halcyra::ITickLate> _lateTicks;
    bool _isBlocked = false;
};

}  // namespace Framework::Managers
