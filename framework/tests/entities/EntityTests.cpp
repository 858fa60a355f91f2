/*
 * Checks what an entity does with the components and behaviours added to it: the table keyed by
 * type, the numbered slots, the linking and activation of behaviours, the event bus, and what
 * remains after a return to the pool. The behaviours write their calls to a shared list of notes,
 * and Take hands the notes over and empties the list, so a comparison covers just the calls since
 * the Take before it. Order matters in many tests, because a behaviour sees only what was on the
 * entity when it was linked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/entities/Behaviour.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/DataTransform.h"
#include "framework/entities/EntitiesExtensions.h"
#include "framework/entities/EntitiesManager.h"
#include "framework/entities/Entity.h"
#include "framework/entities/EntityEqualityComparer.h"
#include "framework/events/IListen.h"
#include "framework/testing/StarterScene.h"
#include "framework/tests/TestSupport.h"

using namespace Halcyra;
using Entities::IEntity;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using Halcyra::Components::DataTransform;

namespace {

// Carries a number so that the notes tell one sent event from another.
struct Ping {
    int Value = 0;
};

// Sets no id of its own and so lands in slot 0, as the slot test below shows.
struct DataHealth : ::Components::DataComponent<DataHealth> {
    int Value = 100;
};

// A data component that sits in a slot of its own.
struct DataSlotted : ::Components::DataComponent<DataSlotted> {
    // Reads a plain field, so a test can move the component to another slot, even one the entity
    // does not have, before adding it.
    int32_t Id() const override { return slot; }
    int32_t slot = 3;
};

// A behaviour that notes every call it gets, hears Ping on the entity's bus and reads DataHealth.
class Probe : public Behaviours::Behaviour, public IStart, public ITick, public IListen<Ping> {
public:
    explicit Probe(std::string name = "probe") : name_(std::move(name)) {}
    // The base call comes first because it sets Entity, which Activate uses later. DataHealth is
    // looked up once, here, so a component added afterwards leaves health null.
    void Link(IEntity* entity) override {
        Behaviour::Link(entity);
        health = entity->Get<DataHealth>();
        Note(name_ + ".Link health=" + (health != nullptr ? "yes" : "no"));
    }
    // Subscribes on each activation without checking for an earlier one, so the number of
    // activations decides how often one event is heard.
    void Activate() override {
        Note(name_ + ".Activate");
        Entity->ListenEvent<Ping>(this);
    }
    void Deactivate() override { Note(name_ + ".Deactivate"); }
    void OnStart() override { Note(name_ + ".OnStart"); }
    void Tick() override { Note(name_ + ".Tick"); }
    void handleCallback(Ping ping) override { Note(name_ + ".Ping " + std::to_string(ping.Value)); }
    // Not owned: it points into the entity's component and is not refreshed after Link.
    DataHealth* health = nullptr;

private:
    std::string name_;
};

// Two further types over the same behaviour, so one object can be added under its base class, its
// own class or both.
class ProbeBase : public Probe {
public:
    using Probe::Probe;
};
class ProbeDerived : public ProbeBase {
public:
    using ProbeBase::ProbeBase;
};

// Neither a component nor a behaviour.
struct Stranger : IStart {
    // The flag is shared by the class, so the test can tell whether the entity ever started the
    // object without asking the object itself.
    void OnStart() override { started = true; }
    static inline bool started = false;
};

// A scene started like a game scene, with the entity under test taken from it.
class EntityTest : public FrameworkTesting::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkTesting::StarterScene{}.Register(1);
        FrameworkTesting::LoadStarterScene(1);
        entity = EntitiesExtensions::GetNewEntity(this);
    }
    // Runs the update manager directly instead of stepping a whole frame, so just the plain Tick
    // phase is noted.
    void Tick() { Core::Get<Framework::Managers::ManagerUpdate>()->Tick(); }
    std::shared_ptr<IEntity> entity;
};

}  // namespace

TEST_F(EntityTest, TableKeepsTheFirstObjectOfTheNamedTypeOnly) {
    struct Row {
        const char* proves;
        std::function<bool(IEntity&)> holds;
    } rows[] = {
        {"second DataTransform as DataTransform: the first stays, the second is returned unstored",
         [](IEntity& e) {
             auto first = std::make_shared<DataTransform>();
             auto second = std::make_shared<DataTransform>();
             e.Add<DataTransform>(first);
             // Add returns the object it was given even when the type is already taken, so the
             // return value does not prove that it was stored. Get has to be asked.
             return e.Add<DataTransform>(second) == second && e.Get<DataTransform>() == first.get();
         }},
        {"Add<T>() of a present type returns a new instance and leaves the present one",
         [](IEntity& e) {
             auto present = e.Add<DataHealth>();
             auto made = e.Add<DataHealth>();
             return made != nullptr && made != present && e.Get<DataHealth>() == present.get();
         }},
        {"an object added as its base class is found only as that base",
         [](IEntity& e) {
             auto probe = std::make_shared<ProbeDerived>();
             e.Add<ProbeBase>(probe);
             // Removal goes by the named type, not by the object's real class: asking for
             // ProbeDerived must leave the entry made as ProbeBase in place.
             e.Remove<ProbeDerived>();
             return e.Get<ProbeBase>() == probe.get() && e.Get<ProbeDerived>() == nullptr;
         }},
        {"neither a component nor a behaviour is returned and not stored",
         [](IEntity& e) {
             auto stranger = std::make_shared<Stranger>();
             e.Add(stranger);
             // Had the object got into the start list, this call would set the flag.
             e.OnStart();
             return e.Get<Stranger>() == nullptr && !Stranger::started;
         }},
        {"a null object is returned and not stored",
         [](IEntity& e) {
             return e.Add(std::shared_ptr<DataHealth>()) == nullptr && e.Get<DataHealth>() == nullptr;
         }},
        {"removing an absent type does nothing",
         [](IEntity& e) {
             e.Remove<DataHealth>();
             return e.Get<DataHealth>() == nullptr;
         }},
    };
    for (const auto& row : rows) {
        // A new entity for each row, so what one row stores cannot decide the outcome of the next.
        auto fresh = EntitiesExtensions::GetNewEntity(nullptr);
        EXPECT_TRUE(row.holds(*fresh)) << row.proves;
    }
    // Throws away the notes left by the row that adds a ProbeDerived.
    Take();
}

TEST_F(EntityTest, AddedBehaviourIsQueuedLinkedTickedAndActivatedInThatOrder) {
    entity->Add<DataHealth>();
    auto probe = entity->Add<Probe>();
    // Both calls happen inside Add, before any tick or start, and health is found because
    // DataHealth went in first.
    EXPECT_EQ(Take(), (Lines{"probe.Link health=yes", "probe.Activate"}));
    Tick();
    entity->OnStart();
    // The bus reaches the probe because Activate subscribed it during Add.
    entity->SendEvent(Ping{1});
    EXPECT_EQ(Take(), (Lines{"probe.Tick", "probe.OnStart", "probe.Ping 1"}));
    entity->OnStart();
    EXPECT_EQ(Take(), (Lines{"probe.OnStart"})) << "every OnStart runs the whole list again";
}

TEST_F(EntityTest, BehaviourLinksOnlyToComponentsAddedBeforeIt) {
    entity->Add<Probe>();
    entity->Add<DataHealth>();
    EXPECT_EQ(Take(), (Lines{"probe.Link health=no", "probe.Activate"}));
}

TEST_F(EntityTest, OneBehaviourUnderTwoTypesIsLinkedOnceAndActivatedTwice) {
    auto probe = std::make_shared<ProbeDerived>();
    entity->Add<ProbeBase>(probe);
    // The table takes the same object under a second key. Link and the tick list notice that it is
    // already there, but activation and the start list do not, hence one Tick beside two OnStart
    // and two Ping notes.
    entity->Add<ProbeDerived>(probe);
    EXPECT_EQ(Take(), (Lines{"probe.Link health=no", "probe.Activate", "probe.Activate"}));
    EXPECT_EQ(entity->Get<ProbeBase>(), probe.get());
    EXPECT_EQ(entity->Get<ProbeDerived>(), probe.get());
    Tick();
    entity->OnStart();
    // Listened twice by its two activations: hears each event twice.
    entity->SendEvent(Ping{2});
    EXPECT_EQ(Take(),
              (Lines{"probe.Tick", "probe.OnStart", "probe.OnStart", "probe.Ping 2", "probe.Ping 2"}));
}

TEST_F(EntityTest, RemovedBehaviourKeepsTickingAndListening) {
    entity->Add<Probe>();
    // Takes away only the table entry, so the update manager and the bus still hold the behaviour.
    // A caller who wants it silent has to do more than remove it.
    entity->Remove<Probe>();
    EXPECT_EQ(entity->Get<Probe>(), nullptr);
    Take();
    Tick();
    entity->SendEvent(Ping{3});
    EXPECT_EQ(Take(), (Lines{"probe.Tick", "probe.Ping 3"}))
        << "removal disposes, deactivates and unlinks nothing";
}

TEST_F(EntityTest, ReturnedEntityIsEmptiedButKeepsItsIdAndCallbacks) {
    int added = 0;
    entity->OnComponentAdded().Add([&](IEntity*, int32_t) { ++added; });
    entity->Add<DataHealth>();
    auto probe = entity->Add<Probe>();
    const int32_t id = entity->Id();
    Take();

    // Unlike Remove, the return also cuts the behaviour off from ticks and events. No Deactivate
    // is noted either, as the empty Take below proves.
    entity->ReturnToPool();
    Tick();
    entity->SendEvent(Ping{4});
    entity->OnStart();
    EXPECT_TRUE(Take().empty()) << "not ticked, its bus reaches no one, its start list is empty";
    EXPECT_EQ(entity->Get<DataHealth>(), nullptr);
    EXPECT_EQ(entity->Get<Probe>(), nullptr);
    EXPECT_EQ(entity->Id(), id);
    // The slot array itself stays, with its entries set to null.
    for (IComponent* slot : entity->Components()) EXPECT_EQ(slot, nullptr);

    auto again = EntitiesExtensions::GetNewEntity(this);
    EXPECT_EQ(again, entity) << "the returned entity is the next one handed out";
    again->Add<DataHealth>();
    // One call for each DataHealth. The Probe added in between raised none, because it takes no
    // slot.
    EXPECT_EQ(added, 2) << "the callback lists survive the return";
}

TEST_F(EntityTest, ComponentsTakeTheSlotOfTheirIdAndRaiseTheCallbacks) {
    std::vector<std::string> calls;
    entity->OnComponentAdded().Add([&](IEntity* e, int32_t id) {
        calls.push_back("added " + std::to_string(id) + (e == entity.get() ? "" : " wrong entity"));
    });
    entity->OnComponentRemoved().Add(
        [&](IEntity*, int32_t id) { calls.push_back("removed " + std::to_string(id)); });
    auto health = entity->Add<DataHealth>();
    auto slotted = entity->Add<DataSlotted>();
    entity->Add<Probe>();
    // The slot number is the component's Id(): 0 for DataHealth, 3 for DataSlotted.
    EXPECT_EQ(entity->Components()[0], health.get());
    EXPECT_EQ(entity->Components()[3], slotted.get());
    entity->Remove<DataSlotted>();
    EXPECT_EQ(entity->Components()[3], nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"added 0", "added 3", "removed 3"}))
        << "behaviours take no slot";

    auto outside = std::make_shared<DataSlotted>();
    // Slots run from 0 to 9, so 10 is the first id that does not fit. The component can still be
    // found by type, and the misfit is reported as one logged error.
    outside->slot = 10;
    entity->Add<DataSlotted>(outside);
    EXPECT_EQ(entity->Get<DataSlotted>(), outside.get()) << "kept, without a slot";
    EXPECT_EQ(log.Count(Engine::LogType::Error, "outside the entity's 10 slots"), 1);
    Take();
}

TEST_F(EntityTest, EntitiesAreEqualByIdOrIdentity) {
    // A separate object with the same id, which makes the comparison rest on the id and not on the
    // address.
    Entities::Entity same(entity->Id(), 10);
    Entities::Entity other(entity->Id() + 1, 10);
    Entities::EntityEqualityComparer comparer;
    struct Row {
        const char* proves;
        bool actual;
        bool expected;
    } rows[] = {
        {"two plain entities with equal ids", entity->Equals(&same), true},
        {"the other way round", same.Equals(entity.get()), true},
        {"different ids", entity->Equals(&other), false},
        {"null", entity->Equals(nullptr), false},
        {"comparer: equal ids", comparer.Equals(entity.get(), &same), true},
        {"comparer: either null", comparer.Equals(entity.get(), nullptr) || comparer.Equals(nullptr, nullptr),
         false},
        {"hash is the id",
         entity->GetHashCode() == entity->Id() && comparer.GetHashCode(&same) == entity->Id(), true},
    };
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.proves;
}

TEST_F(EntityTest, BehaviourDisposeDeactivatesAndForgetsTheEntity) {
    auto probe = entity->Add<Probe>();
    Take();
    // Called on the behaviour itself and not through the entity, so the note shows that Dispose
    // runs Deactivate by its own doing.
    probe->Dispose();
    EXPECT_EQ(Take(), (Lines{"probe.Deactivate"}));
    // Its entity is gone: a behaviour may not reach it afterwards.
    struct Peek : Behaviours::Behaviour {
        // Opens the inherited Entity pointer to the test, which could not read it from outside.
        IEntity* Linked() const { return Entity; }
    } peek;
    // Linked by hand without Add, so the entity knows nothing of this local object and cannot
    // reach it once the test ends.
    peek.Link(entity.get());
    peek.Dispose();
    EXPECT_EQ(peek.Linked(), nullptr);
}
