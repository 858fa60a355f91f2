/*
 * Keeps the bus's listener lists consistent while sends walk them. A list's Walkers count decides
 * whether a removal erases an entry or only blanks it, and the last walk to end sweeps the blanks.
 * Removals asked for during a send wait in a queue that an ending send drains, and the chain of
 * running sends is how additions and the bus's destruction reach them.
 */
#include "framework/events/ManagerEvents.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace Halcyra::Managers {

using Extensions::HashCodeTypeTool;

void ManagerEvents::ListenerList::TakeOutFirst(ListenerHandle::Identity listener) {
    for (size_t i = 0; i < Entries.size(); ++i) {
        const ListenerHandle& handle = Entries[i].Handle;
        // An expired entry at the same address is an earlier object, not this one.
        if (handle.Id() != listener || handle.Expired()) continue;
        // Erasing entry 0 during a walk at index 2 would move entry 3 to index 2, and the walk,
        // going on to 3, would miss it.
        if (Walkers > 0)
            TakeOutAt(i);
        else
            Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void ManagerEvents::ListenerList::TakeOutAt(size_t index) {
    Entries[index] = Entry{};
    Dirty = true;
}

void ManagerEvents::ListenerList::Settle() {
    if (Walkers > 0 || !Dirty) return;
    std::erase_if(Entries, [](const Entry& e) { return e.Handle.IsEmpty() || e.Handle.Expired(); });
    Dirty = false;
}

void ManagerEvents::EndLastWalk(ListenerList& list) {
    list.Settle();
    // May free the list, so it must not be touched after this.
    if (list.Retired)
        std::erase_if(_retired, [&list](const std::shared_ptr<ListenerList>& l) { return l.get() == &list; });
}

ManagerEvents::ManagerEvents() = default;
ManagerEvents::~ManagerEvents() {
    // The scopes live on the stack of the running sends and would otherwise write to the dead bus
    // as they end.
    for (SendScope* send = _innermostSend; send != nullptr; send = send->Outer)
        send->Disturbed = send->BusGone = true;
}

void ManagerEvents::OnAwake() {
    Clear();
}

void ManagerEvents::Clear() {
    _eventList.ForEach([this](int32_t, std::shared_ptr<ListenerList>& list) {
        if (list->Walkers > 0) {
            list->Retired = true;
            _retired.push_back(list);
        }
    });
    _eventList.Clear();
}

void ManagerEvents::AddEntry(int32_t key, ListenerHandle handle, void* typed,
                             const std::type_info& eventType) {
    auto& list = _eventList[key];
    if (!list) list = std::make_shared<ListenerList>();
    if (handle.IsUntracked()) {
        Engine::Log::Error(fmt::format(
            "[ManagerEvents] a listener of {} is destroyed or not owned by a shared_ptr or the engine; "
            "not registered",
            HashCodeTypeTool::NameOf(eventType)));
        return;
    }
    if (handle.IsEmpty()) return;
    list->Entries.push_back(Entry{std::move(handle), typed});
    // The append may have moved the array whose address running sends hold; the flag makes them
    // read it again.
    DisturbSends();
}

void ManagerEvents::RemoveEntry(int32_t key, ListenerHandle::Identity listener) {
    std::shared_ptr<ListenerList>* found = _eventList.Find(key);
    if (found == nullptr) return;
    if (_isSendingInProcess) {
        // Queues the list itself, not the key, so after a Clear the removal cannot hit a newer
        // list of the same type.
        _removeQueue.emplace_back(*found, listener);
        return;
    }
    (*found)->TakeOutFirst(listener);
}

void ManagerEvents::ExecuteRemoveQueue() {
    while (_removeHead < _removeQueue.size()) {
        RemoveQueueInstance item = std::move(_removeQueue[_removeHead++]);
        item.Listeners->TakeOutFirst(item.Listener);
    }
    _removeQueue.clear();
    _removeHead = 0;
}

}  // namespace Halcyra::Managers
