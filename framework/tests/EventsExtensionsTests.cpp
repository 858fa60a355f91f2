/*
 * Checks the static helpers that listen, unlisten and send on the global bus, meaning the
 * ManagerEvents registered in the newest Core. PingSystem subscribes when activated and
 * unsubscribes when deactivated, so adding it to a Core and disposing that Core drives the whole
 * subscription. Each delivery leaves a line that Take returns, in the order the listeners were
 * called. The order of creation matters: a scene made later redirects every later helper call to
 * its own bus.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/events/ManagerEvents.h"
#include "framework/tests/TestSupport.h"
#include "testing/EngineContext.h"

using namespace Halcyra;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Managers::ManagerEvents;

namespace {

struct Ping {
    int Value = 0;
};

// A system as the game writes them: listens in Activate, unlistens in Deactivate.
class PingSystem : public Managers::SystemBase,
                   public IListen<Ping>,
                   public IListen<ApplicationFocusChangedEvent> {
public:
    // The name starts each noted line, which is how a test tells listeners apart.
    explicit PingSystem(std::string name = "system") : name_(std::move(name)) {}
    // Needs the bus to be registered before the system is added, since without one the call has no
    // effect and is not made up for later.
    void Activate() override {
        EventsExtensions::ListenGlobalEvent<Ping>(this);
        EventsExtensions::ListenGlobalEvent<ApplicationFocusChangedEvent>(this);
    }
    void Deactivate() override {
        EventsExtensions::UnlistenGlobalEvent<Ping>(this);
        EventsExtensions::UnlistenGlobalEvent<ApplicationFocusChangedEvent>(this);
    }
    void handleCallback(Ping e) override {
        Note(name_ + ":Ping" + std::to_string(e.Value));
        // Throws after noting, so the failed delivery is still visible in the lines. A negative
        // value is the tests' way to make a handler fail.
        if (e.Value < 0) throw std::runtime_error("negative ping");
    }
    void handleCallback(ApplicationFocusChangedEvent e) override {
        Note(name_ + (e.IsFocus ? ":focus" : ":blur"));
    }

private:
    std::string name_;
};

// Two systems in one Core need different run-time types, or the second would be turned away.
template <int N>
class PingSystemN : public PingSystem {
public:
    using PingSystem::PingSystem;
};

class EventsExtensionsTest : public FrameworkTesting::FrameworkTest {
protected:
    // A scene's Core with its update manager and global bus, as the scene starter registers them.
    static std::shared_ptr<Core> MakeScene() {
        auto core = Core::Create();
        core->Add<Framework::Managers::ManagerUpdate>();
        // Must be in the Core before any system that listens in Activate.
        core->Add<ManagerEvents>();
        return core;
    }
};

}  // namespace

TEST_F(EventsExtensionsTest, WithoutABusEveryCallDoesNothing) {
    auto lonely = std::make_shared<PingSystem>();
    struct Row {
        const char* proves;
        bool makeCore;
    } rows[] = {
        {"no Core yet", false},
        {"a Core without ManagerEvents", true},
    };
    for (const auto& row : rows) {
        // The first row leaves the pointer null, so the helpers find no Core at all. The second
        // gives them a Core whose lookup of the bus fails.
        std::shared_ptr<Core> core = row.makeCore ? Core::Create() : nullptr;
        EXPECT_NO_THROW({
            EventsExtensions::ListenGlobalEvent<Ping>(lonely);
            EventsExtensions::SendGlobalEvent(nullptr, Ping{1});
            EventsExtensions::UnlistenGlobalEvent<Ping>(lonely);
        }) << row.proves;
        // Not remembered for a bus that comes later.
        auto scene = MakeScene();
        // The listener asked to listen before this bus existed. If that request had been stored
        // anywhere, Ping2 would show up now.
        EventsExtensions::SendGlobalEvent(nullptr, Ping{2});
        EXPECT_TRUE(Take().empty()) << row.proves;
        // Removes the scene's Core, so the next row does not begin with a working bus.
        Engine::Testing::ResetEngine();
    }
}

TEST_F(EventsExtensionsTest, SystemsHearWhileRegisteredAndStopWhenDisposed) {
    auto core = MakeScene();
    core->Add(std::make_shared<PingSystemN<1>>("first"));
    core->Add(std::make_shared<PingSystemN<2>>("second"));
    // Any sender, null included, delivers; T follows from the event.
    EventsExtensions::SendGlobalEvent(nullptr, Ping{1});
    EventsExtensions::SendGlobalEvent(core.get(), ApplicationFocusChangedEvent{true});
    // Within one event the systems hear in the order they were registered, and each event is
    // delivered to both before the next is sent.
    EXPECT_EQ(Take(), (Lines{"first:Ping1", "second:Ping1", "first:focus", "second:focus"}));
    core->Dispose();
    EventsExtensions::SendGlobalEvent(nullptr, Ping{2});
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventsExtensionsTest, ListenerOfThePreviousSceneStaysOnItsBus) {
    auto first = MakeScene();
    // A raw pointer is enough: "first" keeps its Core, and with it this bus, to the end of the
    // test.
    auto* oldBus = Core::Get<ManagerEvents>();
    auto listener = std::make_shared<PingSystem>("old");
    EventsExtensions::ListenGlobalEvent<Ping>(listener);
    // From here on the helpers reach this scene's bus, where the listener was not added.
    auto second = MakeScene();
    EventsExtensions::SendGlobalEvent(nullptr, Ping{1});
    EXPECT_TRUE(Take().empty());
    // This unlisten goes to the new bus: the old registration stays.
    EventsExtensions::UnlistenGlobalEvent<Ping>(listener);
    // Sent directly on the old bus, since the helpers can no longer reach it.
    oldBus->Send(Ping{2});
    EXPECT_EQ(Take(), (Lines{"old:Ping2"}));
}

TEST_F(EventsExtensionsTest, EntityBusesAndTheGlobalBusAreApart) {
    auto core = MakeScene();
    auto entityBus = std::make_shared<ManagerEvents>();
    auto onEntity = std::make_shared<PingSystem>("entity");
    auto onGlobal = std::make_shared<PingSystem>("global");
    // Subscribes on the bus itself and not through the helper, which would pick the global one.
    entityBus->Add<Ping>(onEntity);
    EventsExtensions::ListenGlobalEvent<Ping>(onGlobal);
    EventsExtensions::SendGlobalEvent(nullptr, Ping{1});
    entityBus->Send(Ping{2});
    EXPECT_EQ(Take(), (Lines{"global:Ping1", "entity:Ping2"}));
}

TEST_F(EventsExtensionsTest, HandlerExceptionReachesTheSender) {
    auto core = MakeScene();
    core->Add(std::make_shared<PingSystemN<1>>("first"));
    core->Add(std::make_shared<PingSystemN<2>>("second"));
    EXPECT_THROW(EventsExtensions::SendGlobalEvent(nullptr, Ping{-1}), std::runtime_error);
    // The first handler throws, so the second system does not hear this event.
    EXPECT_EQ(Take(), (Lines{"first:Ping-1"}));
    // The bus is idle again: disposing unsubscribes at once.
    core->Dispose();
    // Had the failed send left the bus marked as sending, the removals made by Dispose would still
    // be waiting and both systems would hear this.
    EventsExtensions::SendGlobalEvent(nullptr, Ping{1});
    EXPECT_TRUE(Take().empty());
}

TEST_F(EventsExtensionsTest, FrameworkEventsTravelByValue) {
    auto core = MakeScene();
    int succeeded = 0;
    struct AdsListener : IListen<ShowInterstitialAdsEvent>, std::enable_shared_from_this<AdsListener> {
        // Calls back into the sender through a function carried inside the event.
        void handleCallback(ShowInterstitialAdsEvent e) override { e.SuccesCallback(); }
    };
    auto ads = std::make_shared<AdsListener>();
    EventsExtensions::ListenGlobalEvent<ShowInterstitialAdsEvent>(ads);
    // The handler gets its own copy of the event, but the copied function still refers to the
    // local counter, so one delivery raises it from 0 to 1.
    EventsExtensions::SendGlobalEvent(nullptr, ShowInterstitialAdsEvent{[&] { ++succeeded; }, [] {}});
    EXPECT_EQ(succeeded, 1);
    // The colour event and the contact events are plain records too.
    Coloring::ChangeColorEvent colour{Engine::Color::Red()};
    TriggerEnterEvent trigger;
    EXPECT_EQ(colour.Value, Engine::Color::Red());
    EXPECT_EQ(trigger.Source, nullptr);
}
