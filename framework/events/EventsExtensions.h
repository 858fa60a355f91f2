#pragma once
// The front-end of the scene's global bus: the ManagerEvents of Core::Instance(), looked up anew
// on every call. Without a Core, or a Core without a bus, every call does nothing and reports
// nothing (a send is dropped, a listen is not remembered for later). Entity buses are never
// reached from here.
#include <memory>
#include <utility>

#include "framework/core/Core.h"
#include "framework/events/ManagerEvents.h"

namespace Halcyra::Extensions {

class EventsExtensions {
public:
    // Registers the listener (usually `this`) for T on the global bus.
    template <class T, class L>
    static void ListenGlobalEvent(L* listener) {
        if (auto* bus = Core::Get<Managers::ManagerEvents>()) bus->Add<T>(listener);
    }
    template <class T, class L>
    static void ListenGlobalEvent(const std::shared_ptr<L>& listener) {
        if (auto* bus = Core::Get<Managers::ManagerEvents>()) bus->Add<T>(listener);
    }
    // Withdraws one registration of the listener for T from the global bus.
    template <class T, class L>
    static void UnlistenGlobalEvent(L* listener) {
        if (auto* bus = Core::Get<Managers::ManagerEvents>()) bus->Remove<T>(listener);
    }
    template <class T, class L>
    static void UnlistenGlobalEvent(const std::shared_ptr<L>& listener) {
        if (auto* bus = Core::Get<Managers::ManagerEvents>()) bus->Remove<T>(listener);
    }
    // Delivers the event to the listeners of T before returning; sender (any object, or null) is
    // not used. A handler's exception reaches the caller.
    template <class T, class S>
    static void SendGlobalEvent(const S& sender, T arguments) {
        (void)sender;
        if (auto* bus = Core::Get<Managers::ManagerEvents>()) bus->Send<T>(std::move(arguments));
    }
};

}  // namespace Halcyra::Extensions
