/*
 * Calls the tick methods of listed objects while letting those calls add, remove or clear entries.
 * Add resolves an object's interfaces and files it per list; Pass walks a list by index and counts
 * itself in Walkers. While that count is above zero, removals only blank entries and park their
 * references in Graveyard, and Settle sweeps both once the last pass ends. Generation tells a pass
 * that its list was emptied.
 */
#include "framework/core/ManagerUpdate.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/ComponentUpdate.h"
#include "framework/core/HashCodeTypeTool.h"

namespace Framework::Managers {

using Halcyra::ObjectRef;

namespace Detail {

template <class I>
void TickList<I>::TakeOutFirst(const void* identity) {
    for (size_t i = 0; i < Items.size(); ++i) {
        // A moved-from ObjectRef still carries its raw address, so blanked entries must be
        // skipped: with an object listed twice, a second removal in the same pass then reaches the
        // second entry.
        if (Items[i].Target == nullptr || Items[i].Object.Identity() != identity) continue;
        if (Walkers > 0) {
            // Erasing would shift the entries under a running pass and make the next one miss it.
            TakeOutAt(i);
        } else {
            // Released after the erase: its destructor may come back here.
            ObjectRef released = std::move(Items[i].Object);
            Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

template <class I>
void TickList<I>::TakeOutAt(size_t index) {
    // The object may be the one whose tick is running now, so its reference is parked instead of
    // released.
    Graveyard.push_back(std::move(Items[index].Object));
    Items[index].Target = nullptr;
    Dirty = true;
}

template <class I>
void TickList<I>::Drop(std::vector<ObjectRef>& released) {
    // With no pass running the caller gets the references and picks the moment of release;
    // otherwise they wait for Settle.
    auto& into = Walkers > 0 ? Graveyard : released;
    for (auto& entry : Items)
        if (entry.Target != nullptr) into.push_back(std::move(entry.Object));
    Items.clear();
    Dirty = false;
    // A pass that began at generation 3 sees 4 after its current call and stops, even if new
    // entries were appended since.
    ++Generation;
}

template <class I>
void TickList<I>::Settle() {
    // Passes can nest: when an inner one ends and Walkers falls from 2 to 1, the outer one still
    // relies on its indexes.
    if (Walkers > 0) return;
    if (Dirty) {
        std::erase_if(Items, [](const Entry& e) { return e.Target == nullptr; });
        Dirty = false;
    }
    // Moved out first: releasing may run destructors that add or remove again.
    std::vector<ObjectRef> released = std::move(Graveyard);
    Graveyard.clear();
}

template struct TickList<Halcyra::ITick>;
template struct TickList<Halcyra::ITickFixed>;
template struct TickList<Halcyra::ITickLate>;

}  // namespace Detail

ManagerUpdate::ManagerUpdate() = default;
ManagerUpdate::~ManagerUpdate() = default;

void ManagerUpdate::OnAwake() {
    // The lock fails unless a shared_ptr already owns this manager, so it cannot be woken from its
    // constructor.
    auto self = std::static_pointer_cast<ManagerUpdate>(weak_from_this().lock());
    if (!self) {
        Engine::Log::Error("[ManagerUpdate] woken without shared ownership; nothing will drive it");
        return;
    }
    Engine::SceneObject* managers = Engine::Find::ByName("Managers");
    Engine::Ref<Engine::SceneObject> made;
    if (managers == nullptr) {
        made = Engine::SceneObject::Create("Managers");
        managers = made.Get();
    }
    managers->AddComponent<Halcyra::ComponentUpdate>()->Setup(std::move(self));
}

void ManagerUpdate::Add(const ObjectRef& updatable) {
    if (updatable.Get() == nullptr) return;
    // The interface pointer is resolved once here, so passes need no cast. An object with two of
    // the interfaces gets an entry in both lists.
    if (auto* tick = updatable.As<Halcyra::ITick>()) _ticks.Append(updatable, tick);
    if (auto* fixed = updatable.As<Halcyra::ITickFixed>()) _fixedTicks.Append(updatable, fixed);
    if (auto* late = updatable.As<Halcyra::ITickLate>()) _lateTicks.Append(updatable, late);
}

void ManagerUpdate::AddChecked(const ObjectRef& updatable) {
    // A null pointer gives an empty reference, not an untracked one, so it passes this test and
    // Add ignores it silently.
    if (updatable.IsUntracked()) {
        Engine::Log::Error(
            fmt::format("[ManagerUpdate] {} is not owned by a shared_ptr or the engine; not added",
                        Halcyra::Extensions::HashCodeTypeTool::NameOf(*updatable.Type())));
        return;
    }
    Add(updatable);
}

void ManagerUpdate::RemoveIdentity(const void* identity) {
    if (identity == nullptr) return;
    // Each list goes by its own Walkers: a removal made during Tick blanks the entry in _ticks but
    // erases those in idle lists at once.
    _ticks.TakeOutFirst(identity);
    _fixedTicks.TakeOutFirst(identity);
    _lateTicks.TakeOutFirst(identity);
}

void ManagerUpdate::Clear() {
    // Shared by the three lists so that no destructor runs from here until all are empty; whatever
    // such a destructor adds stays listed.
    std::vector<ObjectRef> released;
    _isBlocked = true;
    _ticks.Drop(released);
    _fixedTicks.Drop(released);
    _lateTicks.Drop(released);
    // Destructors of what was listed run while blocked, as Clear is still running.
    released.clear();
    _isBlocked = false;
}

template <class I, void (I::*Call)()>
void ManagerUpdate::Pass(Detail::TickList<I>& list) {
    if (_isBlocked) return;
    const uint32_t generation = list.Generation;
    ++list.Walkers;
    // Also when a tick throws: the pass ends and the list is swept.
    struct PassEnd {
        Detail::TickList<I>& list;
        ~PassEnd() {
            // Lowered before Settle, which does nothing while a pass is counted. If A removes B
            // from A, B, C, entry 1 is blanked, C is still called at index 2, and the sweep then
            // leaves A, C.
            --list.Walkers;
            list.Settle();
        }
    } end{list};
    // By index over the live list: entries appended meanwhile are reached.
    for (size_t i = 0; list.Generation == generation && i < list.Items.size(); ++i) {
        auto& entry = list.Items[i];
        // Copied before the call, since a tick that adds an object may reallocate Items; entry
        // must not be used after the call.
        I* target = entry.Target;
        if (target == nullptr) continue;
        // A destroyed engine object is passed over and dropped.
        if (entry.Object.IsEngineObject() && entry.Object.Get() == nullptr) {
            list.TakeOutAt(i);
            continue;
        }
        (target->*Call)();
    }
}

void ManagerUpdate::Tick() {
    Pass<Halcyra::ITick, &Halcyra::ITick::Tick>(_ticks);
}
void ManagerUpdate::FixedTick() {
    Pass<Halcyra::ITickFixed, &Halcyra::ITickFixed::FixedTick>(_fixedTicks);
}
void ManagerUpdate::LateTick() {
    Pass<Halcyra::ITickLate, &Halcyra::ITickLate::LateTick>(_lateTicks);
}

}  // namespace Framework::Managers
