/*
 * Checks how a Core registers, finds, starts, ticks, replaces, removes and disposes objects,
 * mostly by comparing the exact order of life-cycle calls. Probes write one line per call through
 * Note, and Take hands back the lines gathered so far and starts afresh, so a bare Take() after
 * the setup leaves just the step under test. Lookups are static and go to the newest Core, so
 * making a second Core in a test changes what Core::Get answers. Ticks are driven by hand through
 * the ManagerUpdate that the fixture adds to its Core before anything else.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/IComponentWrapper.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/core/SystemBase.h"
#include "framework/tests/TestSupport.h"
#include "testing/EngineContext.h"

using namespace Halcyra;
using Framework::Managers::ManagerUpdate;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;

namespace {

// A system that records every life-cycle call as "<name>.<call>".
class Probe : public Managers::SystemBase, public IAwake, public IStart, public ITick {
public:
    explicit Probe(std::string name = "p") : name_(std::move(name)) {}
    void OnAwake() override { Run("OnAwake", onAwake); }
    void Activate() override { Run("Activate", onActivate); }
    void Deactivate() override { Note(name_ + ".Deactivate"); }
    // Notes its own line first and then hands over to the base class. The tests expect the
    // Deactivate line right after the Dispose line, so keep this order and the base call.
    void Dispose() override {
        Run("Dispose", onDispose);
        SystemBase::Dispose();
    }
    void OnStart() override { Run("OnStart", onStart); }
    void Tick() override { Note(name_ + ".Tick"); }

    // Optional hooks that tests assign directly, to register further objects or throw from inside
    // a life-cycle call. An empty hook is skipped. Deactivate and Tick have none.
    std::function<void()> onAwake, onActivate, onStart, onDispose;

private:
    // The line is noted before the hook runs, so it is there even when the hook throws, and the
    // lines of objects registered by the hook come after it.
    void Run(const char* what, const std::function<void()>& extra) {
        Note(name_ + "." + what);
        if (extra) extra();
    }
    std::string name_;
};

// A Core keeps the first object of a run-time type and turns later ones away, so tests that need
// several probes side by side give each its own N.
template <int N>
class ProbeN : public Probe {
public:
    using Probe::Probe;
};

// Data with no life-cycle interface at all.
struct DataPlain {
    int Value = 0;
};

// A feature pack: carries a data object and a system, adds both when linked.
class Pack : public Framework::Components::IComponentWrapper {
public:
    // Noted before the null check, so a call with a null holder would leave a line as well.
    void Link(::Components::IComponentHolder* holder) override {
        Note("Pack.Link");
        if (holder == nullptr) return;
        // Both go in as shared pointers, so the pack and the holder refer to the same objects and
        // a test can compare them by address.
        holder->Add(data);
        holder->Add(system);
    }
    std::shared_ptr<DataPlain> data = std::make_shared<DataPlain>();
    // Number 7 is used by no other test here, so a lookup of this type can only find the packed
    // system.
    std::shared_ptr<ProbeN<7>> system = std::make_shared<ProbeN<7>>("packed");
};

// A wrapper that is a scene component, as the scene starter's wrappers are.
class SceneWrapper : public Engine::Component, public Framework::Components::IComponentWrapper {
public:
    void Link(::Components::IComponentHolder* holder) override {
        if (holder) holder->Add(data);
    }
    std::shared_ptr<DataPlain> data = std::make_shared<DataPlain>();
};

// A module owned by the engine: the Core refers to it and must not keep it.
class SceneModule : public Engine::Component, public IDisposable {
public:
    // Leaves a line so that a disposal of a destroyed module would show up in the log.
    void Dispose() override { Note("module.Dispose"); }
};

class CoreTest : public FrameworkTesting::FrameworkTest {
protected:
    // A Core with its update manager, as the scene starter makes it.
    std::shared_ptr<Core> MakeCore() {
        auto made = Core::Create();
        // Has to come before any ticking object: one registered while no update manager is present
        // is stored but gets a warning and no ticks.
        made->Add<ManagerUpdate>();
        return made;
    }
    // Built with the fixture, so every test starts with a new Core that is also the newest one.
    std::shared_ptr<Core> core = MakeCore();
};

}  // namespace

TEST_F(CoreTest, LookupFindsOnlyTheExactRunTimeType) {
    core->Add(std::make_shared<ProbeN<1>>());
    // Registered through a base pointer: keyed by what it is.
    core->Add(std::shared_ptr<Probe>(std::make_shared<ProbeN<2>>()));
    // The lookups need no captured Core because Get is static. They run in the loop below, after
    // both objects were added.
    struct Row {
        const char* proves;
        std::function<bool()> found;
        bool expected;
    } rows[] = {
        {"exact class", [] { return Core::Get<ProbeN<1>>() != nullptr; }, true},
        {"base class of the object", [] { return Core::Get<Probe>() != nullptr; }, false},
        {"framework base class", [] { return Core::Get<Managers::SystemBase>() != nullptr; }, false},
        {"interface it implements", [] { return Core::Get<IStart>() != nullptr; }, false},
        {"object added as its base: own class", [] { return Core::Get<ProbeN<2>>() != nullptr; }, true},
        {"never registered", [] { return Core::Get<ProbeN<3>>() != nullptr; }, false},
    };
    for (const auto& row : rows) EXPECT_EQ(row.found(), row.expected) << row.proves;
}

TEST_F(CoreTest, FirstObjectOfATypeWinsAndLaterOnesGetNoCalls) {
    auto first = std::make_shared<ProbeN<1>>("a");
    auto second = std::make_shared<ProbeN<1>>("b");
    core->Add(first);
    // Add hands back the object it was given even when it turns it away, so the return value does
    // not tell whether the object was registered.
    EXPECT_EQ(core->Add(second), second);
    EXPECT_EQ(Core::Get<ProbeN<1>>(), first.get());
    core->OnStart();
    Core::Get<ManagerUpdate>()->Tick();
    // No line of "b" appears: the rejected object is neither woken nor activated, and it enters
    // neither the start list nor the tick list.
    EXPECT_EQ(Take(), (Lines{"a.OnAwake", "a.Activate", "a.OnStart", "a.Tick"}));
}

TEST_F(CoreTest, AddOfAPresentTypeReturnsANewUnregisteredObject) {
    auto present = core->Add<ProbeN<1>>();
    Take();
    // The form without an argument still builds an object when the type is taken. The caller gets
    // that new object, which the Core does not know.
    auto made = core->Add<ProbeN<1>>();
    EXPECT_NE(made, present);
    EXPECT_EQ(Core::Get<ProbeN<1>>(), present.get());
    EXPECT_TRUE(Take().empty());
}

TEST_F(CoreTest, WrappersAreLinkedNotStored) {
    auto pack = std::make_shared<Pack>();
    EXPECT_EQ(core->Add(pack), pack);
    EXPECT_EQ(Core::Get<Pack>(), nullptr);
    EXPECT_EQ(Core::Get<DataPlain>(), pack->data.get());
    EXPECT_EQ(Core::Get<ProbeN<7>>(), pack->system.get());
    // Wrapper first, then its content. The data object is registered in between but has no
    // life-cycle calls to note.
    EXPECT_EQ(Take(), (Lines{"Pack.Link", "packed.OnAwake", "packed.Activate"}));

    // A wrapper on a scene object links the same way.
    auto second = Core::Create();
    auto holder = Engine::SceneObject::Create("holder");
    auto* wrapper = holder->AddComponent<SceneWrapper>();
    second->Add(wrapper);
    EXPECT_EQ(Core::Get<SceneWrapper>(), nullptr);
    // The second Core is now the newest, so this finds the scene wrapper's data and not the
    // DataPlain that the pack put into the first Core.
    EXPECT_EQ(Core::Get<DataPlain>(), wrapper->data.get());
}

TEST_F(CoreTest, NullRegistrationReturnsNullAndCallsNothing) {
    EXPECT_EQ(core->Add(std::shared_ptr<Probe>()), nullptr);
    EXPECT_EQ(core->Add(std::shared_ptr<Probe>()), nullptr);
    EXPECT_EQ(core->Add(static_cast<Probe*>(nullptr)), nullptr);
    // A normal registration after the null ones, followed by both walks, shows that the nulls left
    // no entry for OnStart or Dispose to trip over.
    core->Add(std::make_shared<Probe>("p"));
    core->OnStart();
    core->Dispose();
    EXPECT_EQ(Take(), (Lines{"p.OnAwake", "p.Activate", "p.OnStart", "p.Dispose", "p.Deactivate"}));
}

// Registration wakes, queues the start, activates and hands over to ticking, in this order:
// objects registered from inside one of those steps land on either side of it.
TEST_F(CoreTest, RegistrationStepsRunInOrder) {
    // When outer is added, inner is registered completely inside outer's hook. From OnAwake, outer
    // is not yet queued, so inner starts first. From Activate, outer is already queued and starts
    // first. In both cases outer reaches the tick list last, so inner ticks first.
    struct Row {
        const char* proves;
        bool fromAwake;  // else from Activate
        Lines starts;
        Lines ticks;
    } rows[] = {
        {"registered while waking: queued and ticked before the waking one",
         true,
         {"inner.OnStart", "outer.OnStart"},
         {"inner.Tick", "outer.Tick"}},
        {"registered while activating: queued after, ticked before the activating one",
         false,
         {"outer.OnStart", "inner.OnStart"},
         {"inner.Tick", "outer.Tick"}},
    };
    for (const auto& row : rows) {
        // A new Core per row, which also becomes the newest, so the ManagerUpdate looked up below
        // is the one holding this row's probes.
        auto fresh = MakeCore();
        auto outer = std::make_shared<ProbeN<1>>("outer");
        auto inner = std::make_shared<ProbeN<2>>("inner");
        auto registerInner = [&] { fresh->Add(inner); };
        (row.fromAwake ? outer->onAwake : outer->onActivate) = registerInner;
        fresh->Add(outer);
        // Drops the wake and activate lines, so that the start order stands alone in the next
        // check.
        Take();
        fresh->OnStart();
        EXPECT_EQ(Take(), row.starts) << row.proves;
        Core::Get<ManagerUpdate>()->Tick();
        EXPECT_EQ(Take(), row.ticks) << row.proves;
    }
}

TEST_F(CoreTest, StartRunsInRegistrationOrderAndDisposeInReverse) {
    core->Add(std::make_shared<ProbeN<1>>("a"));
    core->Add(std::make_shared<ProbeN<2>>("b"));
    core->Add(std::make_shared<ProbeN<1>>("duplicate"));
    core->Add(std::make_shared<ProbeN<3>>("c"));
    Take();
    core->OnStart();
    EXPECT_EQ(Take(), (Lines{"a.OnStart", "b.OnStart", "c.OnStart"}));
    core->Dispose();
    // The entry turned away as a duplicate is missing here too, and each object finishes with
    // Deactivate before the one registered before it begins.
    EXPECT_EQ(Take(),
              (Lines{"c.Dispose", "c.Deactivate", "b.Dispose", "b.Deactivate", "a.Dispose", "a.Deactivate"}));
    // Nothing is reset by the scene end.
    EXPECT_EQ(Core::Instance(), core.get());
    // Entries stay in place after Dispose, so lookups still answer with objects that were already
    // disposed.
    EXPECT_NE(Core::Get<ProbeN<2>>(), nullptr);
}

TEST_F(CoreTest, StartsRegisteredDuringTheWalkRunInItThoseAfterItNever) {
    auto a = std::make_shared<ProbeN<1>>("a");
    // Adds to the start list while OnStart is walking it, so the walk has to cope with the list
    // growing under it.
    a->onStart = [&] { core->Add(std::make_shared<ProbeN<2>>("during")); };
    core->Add(a);
    core->OnStart();
    core->Add(std::make_shared<ProbeN<3>>("after"));
    // Throws away the lines of the first walk. What is checked next is that "after" ticks although
    // it has not been started.
    Take();
    Core::Get<ManagerUpdate>()->Tick();
    EXPECT_EQ(Take(), (Lines{"a.Tick", "during.Tick", "after.Tick"}));
    // A second call walks the whole list again, so it repeats "a" and "during" and now reaches
    // "after". The hook of "a" runs again too, but its new ProbeN<2> is turned away because the
    // type is present, so "during" shows once.
    core->OnStart();
    EXPECT_EQ(Take(), (Lines{"a.OnStart", "during.OnStart", "after.OnStart"}));
}

TEST_F(CoreTest, AThrowEndsTheStartWalk) {
    auto a = std::make_shared<ProbeN<1>>("a");
    a->onStart = [] { throw std::runtime_error("start failed"); };
    core->Add(a);
    core->Add(std::make_shared<ProbeN<2>>("b"));
    Take();
    EXPECT_THROW(core->OnStart(), std::runtime_error);
    // "b" is not reached: the exception leaves OnStart at once and goes to the caller.
    EXPECT_EQ(Take(), (Lines{"a.OnStart"}));
}

TEST_F(CoreTest, RemovedTickingSystemIsDisposedButStillTickedAndStarted) {
    core->Add(std::make_shared<ProbeN<1>>("a"));
    Take();
    core->Remove<ProbeN<1>>();
    EXPECT_EQ(Take(), (Lines{"a.Dispose", "a.Deactivate"}));
    EXPECT_EQ(Core::Get<ProbeN<1>>(), nullptr);
    // Remove takes the object out of lookup and disposal, but not out of the tick and start lists,
    // so a disposed system must bear later Tick and OnStart calls.
    Core::Get<ManagerUpdate>()->Tick();
    core->OnStart();
    // And it is no longer disposed at the scene end.
    core->Dispose();
    EXPECT_EQ(Take(), (Lines{"a.Tick", "a.OnStart"}));
    // Removing what is not there does nothing.
    core->Remove<ProbeN<1>>();
    core->Remove<DataPlain>();
}

TEST_F(CoreTest, ReplaceSwapsTheEntryWithoutLifeCycleCalls) {
    auto old = core->Add(std::make_shared<ProbeN<1>>("old"));
    auto replacement = std::make_shared<ProbeN<1>>("new");
    Take();
    // Static, so it acts on the newest Core, which here is the fixture's.
    Core::Replace(replacement);
    EXPECT_EQ(Core::Get<ProbeN<1>>(), replacement.get());
    // Absent type: nothing.
    Core::Replace(std::make_shared<ProbeN<2>>("absent"));
    EXPECT_EQ(Core::Get<ProbeN<2>>(), nullptr);
    EXPECT_TRUE(Take().empty());
    core->OnStart();
    core->Dispose();
    // The start list still holds the old object, while disposal goes to the replacement. So the
    // new one is disposed without having been woken or started, and the old one is not disposed.
    EXPECT_EQ(Take(), (Lines{"old.OnStart", "new.Dispose", "new.Deactivate"}));
}

TEST_F(CoreTest, ReplacedUnderABaseTypeIsFoundAsThatType) {
    core->Add(std::make_shared<Probe>("base"));
    auto derived = std::make_shared<ProbeN<4>>("derived");
    // The type argument names the entry to swap. Add, in contrast, goes by the object's run-time
    // type, so a ProbeN<4> added the normal way would not be found as Probe.
    Core::Replace<Probe>(derived);
    EXPECT_EQ(Core::Get<Probe>(), static_cast<Probe*>(derived.get()));
}

TEST_F(CoreTest, TwoCoresTheNewestAnswersLookups) {
    // A second reference to the fixture's Core, named for its place in the order of creation.
    auto first = core;
    first->Add(std::make_shared<ProbeN<1>>("first.a"));
    auto second = MakeCore();
    second->Add(std::make_shared<ProbeN<2>>("second.b"));
    EXPECT_EQ(Core::Instance(), second.get());

    // Get and Replace act on the newest, whichever Core they are called on.
    EXPECT_EQ(first->Get<ProbeN<1>>(), nullptr);
    EXPECT_NE(first->Get<ProbeN<2>>(), nullptr);
    // A ticking object registered in the first is ticked by the newest's update manager.
    first->Add(std::make_shared<ProbeN<3>>("first.c"));
    Take();
    Core::Get<ManagerUpdate>()->Tick();
    // "first.a" does not tick here because it was handed to the first Core's update manager,
    // registered before the second Core existed.
    EXPECT_EQ(Take(), (Lines{"second.b.Tick", "first.c.Tick"}));

    // Remove, OnStart and Dispose act on their own Core.
    first->Remove<ProbeN<2>>();
    EXPECT_NE(Core::Get<ProbeN<2>>(), nullptr);
    // Unlike the Remove before it, this type is registered in the first Core, so the object is
    // disposed.
    first->Remove<ProbeN<1>>();
    EXPECT_EQ(Take(), (Lines{"first.a.Dispose", "first.a.Deactivate"}));
    first->OnStart();
    // "first.a" is started although it was just removed, since the start list keeps it. "second.b"
    // belongs to the other Core and stays out.
    EXPECT_EQ(Take(), (Lines{"first.a.OnStart", "first.c.OnStart"}));
    second->Dispose();
    EXPECT_EQ(Take(), (Lines{"second.b.Dispose", "second.b.Deactivate"}));
}

TEST_F(CoreTest, TickingObjectWithoutUpdateManagerIsStoredAndWarned) {
    // Has no update manager of its own. The one in the fixture's Core does not help, because this
    // Core is now the newest.
    auto bare = Core::Create();
    bare->Add(std::make_shared<ProbeN<1>>("a"));
    EXPECT_NE(Core::Get<ProbeN<1>>(), nullptr);
    EXPECT_EQ(Take(), (Lines{"a.OnAwake", "a.Activate"}));
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "will not tick"), 1);
}

TEST_F(CoreTest, EngineObjectsAreReferredToNotKept) {
    auto holder = Engine::SceneObject::Create("modules");
    auto* module = holder->AddComponent<SceneModule>();
    EXPECT_EQ(core->Add(module), module);
    EXPECT_EQ(Core::Get<SceneModule>(), module);
    // The scene object takes its component with it. The loop runs one step before the checks, so
    // that the destruction has taken effect.
    Engine::Object::Destroy(holder.Get());
    loop.Step();
    // Destroyed with its scene object: missing, and skipped by the scene end.
    EXPECT_EQ(Core::Get<SceneModule>(), nullptr);
    core->Dispose();
    // No "module.Dispose" line: the Core steps over the entry instead of calling into a destroyed
    // component.
    EXPECT_TRUE(Take().empty());
}

TEST_F(CoreTest, PlainObjectNotOwnedBySharedPtrIsRefused) {
    Probe onStack("stack");
    // The Core shares ownership of plain objects, and an object on the stack has no shared_ptr to
    // share. It is turned away before any life-cycle call, and an error is logged.
    core->Add(&onStack);
    EXPECT_EQ(Core::Get<Probe>(), nullptr);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error, "not registered"), 1);
}

TEST_F(CoreTest, ObjectCanRegisterItselfByPointer) {
    auto self = std::make_shared<ProbeN<1>>("self");
    // A raw pointer is accepted here because a shared_ptr already owns the object, so the Core can
    // join that ownership.
    core->Add(self.get());
    EXPECT_EQ(Core::Get<ProbeN<1>>(), self.get());
}

TEST_F(CoreTest, NoCoreMeansNoLookupAndNoReplace) {
    loop.Step();
    // Clears the current instance. The fixture's own shared_ptr still keeps its Core alive for the
    // checks further down.
    Engine::Testing::ResetEngine();
    EXPECT_EQ(Core::Instance(), nullptr);
    EXPECT_EQ(Core::Get<ManagerUpdate>(), nullptr);
    // Must do nothing rather than fail when there is no Core to act on.
    Core::Replace(std::make_shared<ProbeN<1>>());
    // The Core built before still works through its own reference.
    EXPECT_FALSE(core->IsReady());
    core->SetReady();
    EXPECT_TRUE(core->IsReady());
}

TEST_F(CoreTest, RegisteredPlainObjectsLiveAsLongAsTheCore) {
    std::weak_ptr<ProbeN<1>> watched;
    {
        auto a = std::make_shared<ProbeN<1>>("a");
        watched = a;
        // Once the block ends, the Core's references are all that keeps the probe alive.
        core->Add(a);
    }
    EXPECT_FALSE(watched.expired());
    // Drops the entry, but not the last reference.
    core->Remove<ProbeN<1>>();
    // Still in the start and tick lists, which hold what they list.
    EXPECT_FALSE(watched.expired());
}
