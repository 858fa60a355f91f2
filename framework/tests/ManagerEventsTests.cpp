/*
 * Checks a ManagerEvents bus by itself, above all what happens when handlers add, remove, clear,
 * send or destroy the bus in the middle of a send. Listeners note each event they hear and may
 * carry a one-shot action that changes the bus from inside the handler. The fixture's map owns the
 * listeners and the bus does not, so erasing a name releases that listener. Comparing the lines of
 * a first and a second send separates what the running walk still sees from what the change leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/SceneObject.h"
#include "framework/events/ManagerEvents.h"
#include "framework/tests/TestSupport.h"

using namespace Halcyra;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using Halcyra::Managers::ManagerEvents;

namespace {

struct Ping {
    // 1 is the ordinary value, and a listener adds "=value" to its line for anything else. A
    // change leaking from one handler to the next would therefore show up as "=99".
    int Value = 1;
};
struct Pong {};
// Nobody ever listens to it: the bus has no list for it.
struct Unheard {};
// Listened to and unlistened at once: its list exists and is empty.
struct Emptied {};

// Hears Ping and Pong; notes "<name>:<event>" and runs its one-shot action for that event.
class Listener : public IListen<Ping>, public IListen<Pong>, public std::enable_shared_from_this<Listener> {
public:
    explicit Listener(std::string name) : name_(std::move(name)) {}
    void handleCallback(Ping e) override {
        Note(name_ + ":Ping" + (e.Value != 1 ? "=" + std::to_string(e.Value) : ""));
        // The member is emptied before the action is called, so an action runs for one event only,
        // even if the listener hears again within the same send. The second send then shows just
        // the lasting effect.
        if (onPing) std::exchange(onPing, {})(e);
    }
    void handleCallback(Pong) override {
        Note(name_ + ":Pong");
        if (onPong) std::exchange(onPong, {})();
    }
    std::function<void(Ping&)> onPing;
    std::function<void()> onPong;

private:
    std::string name_;
};

// A scene component listening while alive.
class ComponentListener : public Engine::Component, public IListen<Ping> {
public:
    void handleCallback(Ping) override { Note("component:Ping"); }
};

// Public: the scenario rows reach into it.
class ManagerEventsTest : public FrameworkTesting::FrameworkTest {
public:
    // Makes the listener on first use and gives the same one back later, so a row can name a
    // listener without setting it up.
    std::shared_ptr<Listener> L(const std::string& name) {
        auto& made = listeners[name];
        if (!made) made = std::make_shared<Listener>(name);
        return made;
    }
    // A, B and C hear Ping in this order; P hears Pong.
    void StandardSetup() {
        // A new bus and new listeners, so no subscription or unused action carries over from an
        // earlier row.
        bus = std::make_shared<ManagerEvents>();
        listeners.clear();
        for (const char* name : {"A", "B", "C"}) bus->Add<Ping>(L(name));
        bus->Add<Pong>(L("P"));
        bus->Add<Emptied>(L("E"));
        // Removing outside a send acts at once, so the type keeps a list with nothing in it. Rows
        // use it as the counterpart of Unheard, which has no list.
        bus->Remove<Emptied>(L("E"));
    }
    std::shared_ptr<ManagerEvents> bus = std::make_shared<ManagerEvents>();
    // The owning references. The bus must not extend a listener's life, so erase() here counts as
    // its release.
    std::map<std::string, std::shared_ptr<Listener>> listeners;
};

}  // namespace

// What handlers may do to the bus while it sends; each row runs two sends of Ping.
TEST_F(ManagerEventsTest, ReentrantChangesDuringASend) {
    using Action = std::function<void(ManagerEventsTest&, Ping&)>;
    // The actor's action runs in the first send only. extraSetup may be null and runs after the
    // standard setup.
    struct Row {
        const char* proves;
        std::function<void(ManagerEventsTest&)> extraSetup;
        std::string actor;
        Action action;
        Lines firstSend;
        Lines secondSend;
    } rows[] = {
        {"a send of a type without a list leaves queued removals queued",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Remove<Ping>(t.L("C"));
             // With no list to walk, this send returns without the work done at the end of a send.
             // C's removal stays queued, C still hears, and it is gone by the second send.
             t.bus->Send(Unheard{});
         },
         {"A:Ping", "B:Ping", "C:Ping"},
         {"A:Ping", "B:Ping"}},
        {"a send over an empty list applies queued removals",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Remove<Ping>(t.L("C"));
             // This type has a list, though an empty one, so the send runs to its end and applies
             // the queue. C is already gone when the outer walk gets there.
             t.bus->Send(Emptied{});
         },
         {"A:Ping", "B:Ping"},
         {"A:Ping", "B:Ping"}},
        {"listed twice hears twice; one removal takes the first",
         [](ManagerEventsTest& t) { t.bus->Add<Ping>(t.L("A")); },
         "B",
         [](ManagerEventsTest& t, Ping&) { t.bus->Remove<Ping>(t.L("A")); },
         {"A:Ping", "B:Ping", "C:Ping", "A:Ping"},
         {"B:Ping", "C:Ping", "A:Ping"}},
        {"added during the send: hears it after those listed before",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) { t.bus->Add<Ping>(t.L("D")); },
         {"A:Ping", "B:Ping", "C:Ping", "D:Ping"},
         {"A:Ping", "B:Ping", "C:Ping", "D:Ping"}},
        {"many added during the send: the list grows under the walk and all of them hear it",
         nullptr,
         "B",
         [](ManagerEventsTest& t, Ping&) {
             // The list grows from 3 to 11 entries in mid-walk, so the walk cannot rely on
             // references into the old storage. "E" is the listener left over from the Emptied
             // setup.
             for (const char* name : {"D", "E", "F", "G", "H", "I", "J", "K"}) t.bus->Add<Ping>(t.L(name));
         },
         {"A:Ping", "B:Ping", "C:Ping", "D:Ping", "E:Ping", "F:Ping", "G:Ping", "H:Ping", "I:Ping", "J:Ping",
          "K:Ping"},
         {"A:Ping", "B:Ping", "C:Ping", "D:Ping", "E:Ping", "F:Ping", "G:Ping", "H:Ping", "I:Ping", "J:Ping",
          "K:Ping"}},
        {"a later listener removed during the send still hears it",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) { t.bus->Remove<Ping>(t.L("C")); },
         {"A:Ping", "B:Ping", "C:Ping"},
         {"A:Ping", "B:Ping"}},
        {"a removal queued in another type's send applies when that send ends",
         nullptr,
         "B",
         [](ManagerEventsTest& t, Ping&) {
             // The removal is asked for inside the Pong send and applied when that ends, although
             // the outer Ping send is still running. So C is not heard even in the first send.
             t.L("P")->onPong = [&t] { t.bus->Remove<Ping>(t.L("C")); };
             t.bus->Send(Pong{});
         },
         {"A:Ping", "B:Ping", "P:Pong"},
         {"A:Ping", "B:Ping"}},
        {"unlistened and listened again: hears at the old place and the end, then once",
         nullptr,
         "B",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Remove<Ping>(t.L("B"));
             // Adding acts at once while the removal waits, so for a time the list is A, B, C, B.
             // The queued removal then takes the first B and leaves A, C, B.
             t.bus->Add<Ping>(t.L("B"));
         },
         {"A:Ping", "B:Ping", "C:Ping", "B:Ping"},
         {"A:Ping", "C:Ping", "B:Ping"}},
        {"nested send, then removing itself: the next listener still hears",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Send(Pong{});
             // The nested send has ended, so this removal acts at once and moves B into A's place.
             // The walk must allow for that shift, or B would be skipped.
             t.bus->Remove<Ping>(t.L("A"));
         },
         {"A:Ping", "P:Pong", "B:Ping", "C:Ping"},
         {"B:Ping", "C:Ping"}},
        {"removing itself, then a nested send: the next listener still hears",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Remove<Ping>(t.L("A"));
             // The end of this nested send applies A's queued removal while the outer walk stands
             // on A. The same shift must be allowed for.
             t.bus->Send(Pong{});
         },
         {"A:Ping", "P:Pong", "B:Ping", "C:Ping"},
         {"B:Ping", "C:Ping"}},
        {"after a nested send a removal acts at once: a later listener does not hear",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Send(Pong{});
             // Takes C out of the list before the outer walk has reached it.
             t.bus->Remove<Ping>(t.L("C"));
         },
         {"A:Ping", "P:Pong", "B:Ping"},
         {"A:Ping", "B:Ping"}},
        {"Clear: the walk goes on over the old list; new listeners wait for the next send",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Clear();
             // Goes into a new list that the running walk does not see, so D first hears the
             // second send.
             t.bus->Add<Ping>(t.L("D"));
         },
         {"A:Ping", "B:Ping", "C:Ping"},
         {"D:Ping"}},
        {"queued removals act on the old lists only",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) {
             t.bus->Remove<Ping>(t.L("B"));
             t.bus->Clear();
             // The removal of B was queued against the old list. It must not strike this new
             // entry, so B is heard in the second send.
             t.bus->Add<Ping>(t.L("B"));
         },
         {"A:Ping", "B:Ping", "C:Ping"},
         {"B:Ping"}},
        {"a handler changing its copy changes nothing for the next",
         nullptr,
         "A",
         [](ManagerEventsTest&, Ping& e) { e.Value = 99; },
         {"A:Ping", "B:Ping", "C:Ping"},
         {"A:Ping", "B:Ping", "C:Ping"}},
        {"a listener released by an earlier handler is not called",
         nullptr,
         "A",
         [](ManagerEventsTest& t, Ping&) { t.listeners.erase("B"); },
         {"A:Ping", "C:Ping"},
         {"A:Ping", "C:Ping"}},
    };
    for (const auto& row : rows) {
        StandardSetup();
        if (row.extraSetup) row.extraSetup(*this);
        // Set after the setup, on the listener this row names. The action refers to the row, which
        // outlives both sends.
        L(row.actor)->onPing = [this, &row](Ping& e) { row.action(*this, e); };
        Ping sent;
        bus->Send(sent);
        // The sender's own object must be unchanged as well, even in the row whose handler sets
        // its value to 99.
        EXPECT_EQ(sent.Value, 1) << row.proves;
        EXPECT_EQ(Take(), row.firstSend) << row.proves;
        bus->Send(Ping{});
        EXPECT_EQ(Take(), row.secondSend) << row.proves;
    }
}

TEST_F(ManagerEventsTest, ThrowingHandlerReachesTheSenderAndLeavesTheBusIdle) {
    StandardSetup();
    L("B")->onPing = [](Ping&) { throw std::runtime_error("handler failed"); };
    // The exception passes through Send to the caller, and C is not called.
    EXPECT_THROW(bus->Send(Ping{}), std::runtime_error);
    EXPECT_EQ(Take(), (Lines{"A:Ping", "B:Ping"}));
    // No send is running: a removal now acts at once, not at the end of the next send.
    bus->Remove<Ping>(L("A"));
    bus->Send(Ping{});
    // A is already missing and C still listed. B hears normally because its throwing action was
    // used up.
    EXPECT_EQ(Take(), (Lines{"B:Ping", "C:Ping"}));
}

TEST_F(ManagerEventsTest, ThrowInANestedSendRestoresTheBusForTheOuterOneToo) {
    StandardSetup();
    L("P")->onPong = [] { throw std::runtime_error("nested failed"); };
    L("A")->onPing = [this](Ping&) {
        // Queued, since the Ping send is running. The exception that follows must not lose it.
        bus->Remove<Ping>(L("C"));
        bus->Send(Pong{});
    };
    EXPECT_THROW(bus->Send(Ping{}), std::runtime_error);
    // The exception from P ends the nested send and then the outer one, so B and C hear nothing.
    EXPECT_EQ(Take(), (Lines{"A:Ping", "P:Pong"}));
    // The queued removal was applied when the sends ended.
    bus->Send(Ping{});
    EXPECT_EQ(Take(), (Lines{"A:Ping", "B:Ping"}));
}

TEST_F(ManagerEventsTest, ListenerOfAnotherTypeIsPassedOver) {
    auto a = L("A");
    // Registration does not check; the send does.
    bus->Add<Unheard>(a);
    bus->Add<Ping>(a);
    // Finds "a" in the list for Unheard, but Listener does not implement IListen<Unheard>, so it
    // is passed over without a line or an exception.
    bus->Send(Unheard{});
    bus->Send(Ping{});
    EXPECT_EQ(Take(), (Lines{"A:Ping"}));
}

TEST_F(ManagerEventsTest, RemovingForOneTypeKeepsTheOthers) {
    auto a = L("A");
    bus->Add<Ping>(a);
    bus->Add<Pong>(a);
    bus->Remove<Ping>(a);
    // Null and unknown types are ignored.
    bus->Remove<Ping>(static_cast<Listener*>(nullptr));
    bus->Remove<Unheard>(a);
    bus->Send(Ping{});
    bus->Send(Pong{});
    // The same object was listed under two types, and the removal for Ping leaves its Pong entry
    // alone.
    EXPECT_EQ(Take(), (Lines{"A:Pong"}));
}

TEST_F(ManagerEventsTest, ReleasedListenerIsNeverCalled) {
    StandardSetup();
    std::weak_ptr<Listener> b = L("B");
    // Dropped by its owners without unlistening.
    listeners.erase("B");
    // Proves that the bus holds no owning reference, since the map's was the last one.
    EXPECT_TRUE(b.expired());
    bus->Send(Ping{});
    bus->Send(Ping{});
    // Both sends step over the dead entry and still reach C behind it.
    EXPECT_EQ(Take(), (Lines{"A:Ping", "C:Ping", "A:Ping", "C:Ping"}));
}

TEST_F(ManagerEventsTest, DestroyedSceneComponentIsNeverCalled) {
    auto holder = Engine::SceneObject::Create("listener");
    auto* component = holder->AddComponent<ComponentListener>();
    // A scene component is accepted by plain pointer, although no shared_ptr owns it.
    bus->Add<Ping>(component);
    bus->Send(Ping{});
    EXPECT_EQ(Take(), (Lines{"component:Ping"}));
    Engine::Object::Destroy(holder.Get());
    loop.Step();
    bus->Send(Ping{});
    // The component did not unlisten before it was destroyed, so the bus itself has to notice that
    // it is gone.
    EXPECT_TRUE(Take().empty());
}

TEST_F(ManagerEventsTest, ListenerNotOwnedBySharedPtrIsRefused) {
    Listener onStack("stack");
    // The class can share itself, but no shared_ptr owns this object, so the bus could not tell
    // when it goes away. It logs an error and lists nothing.
    bus->Add<Ping>(&onStack);
    bus->Send(Ping{});
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error, "not registered"), 1);
}

TEST_F(ManagerEventsTest, ListenerCanRegisterItselfByPointer) {
    auto a = L("A");
    bus->Add<Ping>(a.get());
    bus->Send(Ping{});
    // Removing by raw pointer finds the entry that was added by raw pointer, so the second send is
    // not heard.
    bus->Remove<Ping>(a.get());
    bus->Send(Ping{});
    EXPECT_EQ(Take(), (Lines{"A:Ping"}));
}

TEST_F(ManagerEventsTest, BusDestroyedByItsOwnHandlerEndsTheSends) {
    struct Row {
        const char* proves;
        bool nested;
        Lines heard;
    } rows[] = {
        {"destroyed in a handler of the send", false, {"A:Ping"}},
        {"destroyed in a handler of a nested send", true, {"A:Ping", "P:Pong"}},
    };
    for (const auto& row : rows) {
        StandardSetup();
        // Releases the fixture's reference, which is the only owning one, so the bus is destroyed
        // while its Send is still on the stack.
        auto drop = [this] { bus.reset(); };
        if (row.nested) {
            L("P")->onPong = drop;
            // A sends Pong, P's handler destroys the bus, and both sends must then return without
            // touching it again.
            L("A")->onPing = [this](Ping&) { bus->Send(Pong{}); };
        } else {
            L("A")->onPing = [drop](Ping&) { drop(); };
        }
        std::weak_ptr<ManagerEvents> watched = bus;
        // Taken beforehand because the fixture's pointer becomes null during the call. It must not
        // be used after Send returns.
        auto* raw = bus.get();
        raw->Send(Ping{});
        EXPECT_TRUE(watched.expired()) << row.proves;
        // B and C are absent: the walk stops once the bus is gone.
        EXPECT_EQ(Take(), row.heard) << row.proves;
    }
}

TEST_F(ManagerEventsTest, ClearAndOnAwakeDropEveryListener) {
    StandardSetup();
    bus->Clear();
    bus->Send(Ping{});
    // Gives OnAwake a listener to drop, as Clear has already emptied the bus.
    bus->Add<Ping>(L("A"));
    bus->OnAwake();
    bus->Send(Ping{});
    EXPECT_TRUE(Take().empty());
}
