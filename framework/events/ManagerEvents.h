#pragma once
// The event bus: typed, synchronous publish and subscribe. A send calls every listener of its
// type at once, in registration order, before it returns. The scene's global bus is registered
// in the Core and reached through EventsExtensions; every entity owns a private one.
//
// Re-entrancy (handlers may listen, unlisten, send and clear on the same bus):
// - a listener added during a send of its type hears that same event, after those listed before;
// - a removal asked for while a send runs is queued and applied when a send ends (a nested one
//   included); afterwards, until the handler that sent returns, removals act at once;
// - whenever a removal takes effect, the walks in progress go on as if it had not shifted the
//   list: no listener still listed when its turn comes misses the event;
// - Clear drops every list; walks in progress go on over their old lists, queued removals too;
// - a handler that throws ends the send and the exception reaches the sender; the bus is left
//   idle again (queue applied, sending flag cleared);
// - a handler that destroys the bus ends the sends running on it.
// Listeners are held weakly (ListenerHandle); one that is gone is passed over and dropped.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/KeyTable.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "framework/events/ListenerHandle.h"

namespace Halcyra::Managers {

class ManagerEvents : public SystemBase, public IAwake {
public:
    ManagerEvents();
    ~ManagerEvents() override;

    // Does what Clear does; the Core calls it at registration.
    void OnAwake() override;
    // Takes every type's list out; the removal queue and the sending flag stay as they are.
    void Clear();

    // Appends the listener to T's list at once, without looking for duplicates: a listener added
    // twice hears twice. One that does not implement IListen<T> is listed and never called. A
    // listener not owned by a shared_ptr or the engine is refused with an error line.
    template <class T, class L>
    void Add(L* newListener) {
        AddEntry(Key<T>(), ListenerHandle::Of(newListener), Typed<T>(newListener), typeid(T));
    }
    template <class T, class L>
    void Add(const std::shared_ptr<L>& newListener) {
        AddEntry(Key<T>(), ListenerHandle::Of(newListener), Typed<T>(newListener.get()), typeid(T));
    }
    // Takes the first registration of the listener out of T's list, or queues that while a send
    // runs. Null, an unknown type or an unlisted listener: nothing.
    template <class T, class L>
    void Remove(L* listener) {
        if (listener == nullptr) return;
        RemoveEntry(Key<T>(), ListenerHandle::IdentityOf(listener));
    }
    template <class T, class L>
    void Remove(const std::shared_ptr<L>& listener) {
        Remove<T>(listener.get());
    }

    // Calls every listed IListen<T> with its own copy of the event. Nothing is caught.
    template <class T>
    void Send(T arguments) {
        std::shared_ptr<ListenerList>* found = _eventList.Find(Key<T>());
        if (found == nullptr) return;
        SendScope scope(*this, **found);
        ListenerList& list = scope.List;
        _isSendingInProcess = true;
        // By index over the live list, read afresh after a handler added to it.
        Entry* entries = list.Entries.data();
        size_t count = list.Entries.size();
        for (size_t i = 0; i < count; ++i) {
            void* typed = entries[i].Typed;
            if (typed == nullptr) continue;
            if (!entries[i].Handle.Alive()) {
                list.TakeOutAt(i);
                continue;
            }
            static_cast<IListen<T>*>(typed)->handleCallback(arguments);
            // Only what the bus flagged can have changed the list, the flag or the bus itself.
            if (scope.Disturbed) {
                if (scope.BusGone) return;
                scope.Disturbed = false;
                _isSendingInProcess = true;
                entries = list.Entries.data();
                count = list.Entries.size();
            }
        }
    }

private:
    struct Entry {
        ListenerHandle Handle;
        // The listener as IListen<T> of the list's type; nullptr when it is none (or taken out).
        void* Typed = nullptr;
    };
    // Owned by the map and by the queued removals naming it; a list that Clear takes out while
    // walks still run over it is kept in _retired until the last of them ends.
    struct ListenerList {
        std::vector<Entry> Entries;
        int Walkers = 0;
        bool Dirty = false;
        bool Retired = false;
        void TakeOutFirst(ListenerHandle::Identity listener);
        // Marks the entry as gone without shifting the others; swept when no walk is left.
        void TakeOutAt(size_t index);
        void Settle();
    };
    struct RemoveQueueInstance {
        RemoveQueueInstance(std::shared_ptr<ListenerList> listeners, ListenerHandle::Identity listener)
            : Listeners(std::move(listeners)), Listener(listener) {}
        std::shared_ptr<ListenerList> Listeners;
        ListenerHandle::Identity Listener;
    };
    // One send: restores the bus when the send ends, also by an exception. The bus marks the sends
    // running on it when a handler disturbs them: a listener added (lists may move), a nested send
    // ended (it cleared the sending flag) or the bus destroyed (the send stops at once).
    struct SendScope {
        SendScope(ManagerEvents& bus, ListenerList& list) : Bus(bus), List(list), Outer(bus._innermostSend) {
            Bus._innermostSend = this;
            ++List.Walkers;
        }
        ~SendScope() {
            // The bus and its lists are gone: nothing left to restore.
            if (BusGone) return;
            Bus._innermostSend = Outer;
            if (--List.Walkers == 0 && (List.Dirty || List.Retired)) Bus.EndLastWalk(List);
            if (Bus._removeHead < Bus._removeQueue.size()) Bus.ExecuteRemoveQueue();
            Bus._isSendingInProcess = false;
            if (Outer != nullptr) Bus.DisturbSends();
        }
        SendScope(const SendScope&) = delete;
        SendScope& operator=(const SendScope&) = delete;
        ManagerEvents& Bus;
        ListenerList& List;
        SendScope* Outer;
        bool Disturbed = false;
        bool BusGone = false;
    };

    template <class T>
    static int32_t Key() {
        return Extensions::HashCodeTypeTool::GetCachedHashCode<T>();
    }
    template <class T, class L>
    static void* Typed(L* listener) {
        if (listener == nullptr) return nullptr;
        if constexpr (std::is_convertible_v<L*, IListen<T>*>)
            return static_cast<IListen<T>*>(listener);
        else
            return dynamic_cast<IListen<T>*>(listener);
    }

    void AddEntry(int32_t key, ListenerHandle handle, void* typed, const std::type_info& eventType);
    void RemoveEntry(int32_t key, ListenerHandle::Identity listener);
    void ExecuteRemoveQueue();
    // Sweeps the list, and lets it go when Clear retired it.
    void EndLastWalk(ListenerList& list);
    void DisturbSends() {
        for (SendScope* send = _innermostSend; send != nullptr; send = send->Outer) send->Disturbed = true;
    }

    Detail::KeyTable<std::shared_ptr<ListenerList>> _eventList;
    std::vector<std::shared_ptr<ListenerList>> _retired;
    // First in, first out; drained from _removeHead, so draining allocates nothing.
    std::vector<RemoveQueueInstance> _removeQueue;
    size_t _removeHead = 0;
    bool _isSendingInProcess = false;
    // The innermost send running on this bus; each links to the one it is nested in.
    SendScope* _innermostSend = nullptr;
};

}  // namespace Halcyra::Managers
