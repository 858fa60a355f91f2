/*
 * Follows a scene object through its life as an entity: it is assembled from the wrappers beside
 * it, ticked, returned to a pool or destroyed, and its contacts are sent to event buses.
 * Behaviours and listeners write short lines with Note, and Take hands over the lines gathered so
 * far and empties the list. The tests can therefore compare whole sequences, and often call Take
 * only to drop the lines of the set-up. Starts and ticks happen in the frames that loop runs, so a
 * step lies between building an object and checking what it noted.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Contacts.h"
#include "framework/core/Core.h"
#include "framework/entities/Behaviour.h"
#include "framework/entities/ComponentsTool.h"
#include "framework/entities/DataTransform.h"
#include "framework/entities/EntitiesManager.h"
#include "framework/entities/SceneEntity.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/FrameworkEvents.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/tests/factories/SceneFixture.h"

namespace {

using Framework::Entities::SceneEntity;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;
using Halcyra::Core;
using Halcyra::Enums::ObjectsId;

// Plain data that an entity holds and finds by its type.
struct DataHealth : Components::DataComponent<DataHealth> {
    int Value = 100;
};

// Notes its starts and ticks.
class CountingBehaviour : public Halcyra::Behaviours::Behaviour, public Halcyra::ITick, public Halcyra::IStart {
public:
    void OnStart() override { Note("start"); }
    void Tick() override { Note("tick"); }
    // The note tells whether the entity already had its DataTransform at this moment, which makes
    // the order of assembly visible to the tests.
    void Link(Halcyra::Entities::IEntity* entity) override {
        Behaviour::Link(entity);
        Note(entity->Get<Halcyra::Components::DataTransform>() != nullptr ? "linked after transform" : "linked");
    }
};

// Carries its health as editor data, as the game's wrappers do.
class HealthWrapper : public Components::EntityComponentWrapper {
public:
    HealthWrapper() : data(std::make_shared<DataHealth>()) {}
    // A default copy would share the pointer, so that two objects copied from one template would
    // change the same health. Each copy gets its own data, at the default value.
    HealthWrapper(const HealthWrapper& other) : EntityComponentWrapper(other), data(std::make_shared<DataHealth>()) {}
    // Hands over the very object the wrapper keeps, not a copy, so changes made through the entity
    // show in the wrapper as well.
    void Link(::Components::IComponentHolder* holder) override { holder->Add<DataHealth>(data); }
    std::shared_ptr<DataHealth> data;
};

// Makes a new behaviour at each Link, so an entity that is set up again after a return does not
// take over an old one.
class BehaviourWrapper : public Components::EntityComponentWrapper {
public:
    void Link(::Components::IComponentHolder* holder) override { holder->Add(std::make_shared<CountingBehaviour>()); }
};

class SceneEntityTest : public FrameworkTesting::SceneFixture {
protected:
    // The wrappers are added after the entity, so callers step the loop before they expect an
    // assembled entity. The order in which they are added here is health first, then behaviour.
    static Engine::SceneObject* Build(const char* name, bool autoInitialize) {
        auto object = Engine::SceneObject::Create(name);
        object->AddComponent<SceneEntity>()->autoInitialize = autoInitialize;
        object->AddComponent<HealthWrapper>();
        object->AddComponent<BehaviourWrapper>();
        return object.Get();
    }
    static size_t Ticks(const Lines& lines) {
        size_t n = 0;
        // The comparison counts as 1 or 0, so only lines that are exactly "tick" add to the sum.
        for (const auto& line : lines) n += line == "tick";
        return n;
    }
};

TEST_F(SceneEntityTest, AutoInitializeAssemblesTheEntityFromItsWrappersInOrder) {
    LoadScene({});
    Engine::SceneObject* car = Build("Car", true);
    loop.Step();
    auto* entity = car->GetComponent<SceneEntity>();
    auto* data = entity->Get<Halcyra::Components::DataTransform>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Value.Get(), car->transform());
    EXPECT_EQ(entity->Get<DataHealth>(), car->GetComponent<HealthWrapper>()->data.get());
    // One frame does it all: the transform data is in place before the wrappers link, the start
    // follows, and the first tick comes in the same frame.
    EXPECT_EQ(Take(), (Lines{"linked after transform", "start", "tick"}));
    EXPECT_EQ(Core::Get<Halcyra::Entities::EntitiesManager>()->Registered().size(), 1u);
    // Two more frames give one tick each.
    loop.Frames(2);
    EXPECT_EQ(Ticks(Take()), 2u);
}

TEST_F(SceneEntityTest, ASecondStartBeforeTheReturnNeitherTicksTwiceNorRunsTheSetUpAgain) {
    // The template carries its own entity, so the wrapper has nothing to repair. Its flag still
    // makes it try to start the entity when it is enabled.
    Engine::SceneObject* car = NewTemplate("Car", [](Engine::SceneObject& root) {
        root.AddComponent<SceneEntity>();
        root.AddComponent<Components::EntityComponentWrapper>()->IsAutoStartOnSceneEntityRepair = true;
        root.AddComponent<BehaviourWrapper>();
    });
    auto factory = NewAsset<Halcyra::FactorySpawn>();
    factory->Nodes = {{"", ObjectsId::Busik, car, 1}};
    LoadScene({factory});
    // Drops whatever was noted while the scene loaded and the advance copy was made.
    Take();
    // Both rows run the same steps. The second shows that a return resets the entity enough to be
    // started once more.
    struct Row {
        const char* what;
    } rows[] = {{"first hand-out"}, {"hand-out after a return"}};
    for (const Row& row : rows) {
        // The pool's OnCreate and the wrapper's enable both try to start it.
        auto* entity = Halcyra::Extensions::FactorySpawnExtenstion::Spawn<SceneEntity>(this, ObjectsId::Busik);
        ASSERT_NE(entity, nullptr) << row.what;
        // Switching the wrapper off and on makes it try another start while the entity is already
        // running.
        entity->GetComponent<Components::EntityComponentWrapper>()->SetEnabled(false);
        entity->GetComponent<Components::EntityComponentWrapper>()->SetEnabled(true);
        Take();
        loop.Frames(3);
        // Three frames must give three ticks. An entity registered twice would give 6.
        EXPECT_EQ(Ticks(Take()), 3u) << row.what;
        entity->ReturnToPool();
        EXPECT_FALSE(entity->gameObject()->ActiveSelf()) << row.what;
    }
}

TEST_F(SceneEntityTest, AWrapperRepairsAMissingEntityAndStartsItOnce) {
    LoadScene({});
    auto object = Engine::SceneObject::Create("Checkpoint");
    // Kept inactive while it is put together, so the wrapper is enabled only when the behaviour
    // wrapper is on the object too. Otherwise the repair could start an entity that lacks its
    // behaviour.
    object->SetActive(false);
    object->AddComponent<Components::EntityComponentWrapper>()->IsAutoStartOnSceneEntityRepair = true;
    object->AddComponent<BehaviourWrapper>();
    object->SetActive(true);
    auto* entity = object->GetComponent<SceneEntity>();
    // Nobody added this component by hand: the wrapper did when it was enabled.
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->autoInitialize);
    // Already created before a frame has run. The wrapper started it, and with autoInitialize off
    // the entity does not start itself again.
    EXPECT_TRUE(entity->IsCreated());
    loop.Step();
    const Lines lines = Take();
    // Counts the starts alone, since the same step may also have noted ticks.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "start"), 1);
    EXPECT_EQ(Core::Get<Halcyra::Entities::EntitiesManager>()->Registered().size(), 1u);
}

TEST_F(SceneEntityTest, ADestroyedEntityIsNoLongerTicked) {
    LoadScene({});
    Engine::SceneObject* car = Build("Car", true);
    loop.Step();
    Take();
    Engine::Object::Destroy(car);
    // The engine destroys it at the end of this frame.
    loop.Step();
    // Drops a tick that the car may still have had in its last frame, so that only later frames
    // are counted.
    Take();
    loop.Frames(3);
    EXPECT_EQ(Ticks(Take()), 0u);
    EXPECT_TRUE(Core::Get<Halcyra::Entities::EntitiesManager>()->Registered().empty());
}

// The car is built by hand and not spawned by the factory, yet its return empties the entity and
// switches the object off.
TEST_F(SceneEntityTest, ReturnEmptiesTheEntityAndParksItsObject) {
    auto factory = NewAsset<Halcyra::FactorySpawn>();
    LoadScene({factory});
    Engine::SceneObject* car = Build("Car", true);
    loop.Step();
    auto* entity = car->GetComponent<SceneEntity>();
    // Taken before the return, while the wrapper's data is still in use, so that the object found
    // in the pool at the end can be compared with it by address.
    std::shared_ptr<DataHealth> health = car->GetComponent<HealthWrapper>()->data;

    struct Heard : Halcyra::IListen<Coloring::ChangeColorEvent>, std::enable_shared_from_this<Heard> {
        void handleCallback(Coloring::ChangeColorEvent) override { Note("heard"); }
    };
    auto listener = std::make_shared<Heard>();
    entity->ListenEvent<Coloring::ChangeColorEvent>(listener);
    // Taking the behaviour out is enough to end its ticks. The entity itself is still in use.
    entity->Remove<CountingBehaviour>();
    Take();
    loop.Step();
    EXPECT_EQ(Ticks(Take()), 0u);

    entity->ReturnToPool();
    // Sent after the return to show that the listener is gone from the entity's bus: the list of
    // lines must stay empty below.
    entity->SendEvent(Coloring::ChangeColorEvent{});
    EXPECT_EQ(entity->Get<Halcyra::Components::DataTransform>(), nullptr);
    EXPECT_EQ(entity->Get<DataHealth>(), nullptr);
    EXPECT_FALSE(car->ActiveSelf());
    EXPECT_TRUE(Take().empty());
    // The editor-set data went back to the component pool.
    EXPECT_EQ(Halcyra::Extensions::ComponentsTool::GetInstanceFromPool<DataHealth>(), health);
}

// Writes what reaches a bus: "<bus> <event> <source> <other>".
class Recorder : public Halcyra::IListen<Halcyra::TriggerEnterEvent>,
                 public Halcyra::IListen<Halcyra::TriggerExitEvent>,
                 public Halcyra::IListen<Halcyra::CollisionEnterEvent>,
                 public Halcyra::IListen<Halcyra::CollisionExitEvent>,
                 public std::enable_shared_from_this<Recorder> {
public:
    // The name of the bus starts each line, as one event can reach several recorders. A recorder
    // must be owned by a shared_ptr before it listens, because shared_from_this throws without an
    // owner.
    explicit Recorder(std::string bus) : bus_(std::move(bus)) {}
    void handleCallback(Halcyra::TriggerEnterEvent e) override { Write("enter", e.Source, e.Other.Get()); }
    void handleCallback(Halcyra::TriggerExitEvent e) override { Write("exit", e.Source, e.Other.Get()); }
    // Collision events are written without a collider, so the last word of a "hit" or "part" line
    // is "none" whatever was touched.
    void handleCallback(Halcyra::CollisionEnterEvent e) override { Write("hit", e.Source, nullptr); }
    void handleCallback(Halcyra::CollisionExitEvent e) override { Write("part", e.Source, nullptr); }
    // A null entity stands for the global bus, so one recorder class serves both kinds of bus.
    template <class T>
    void Listen(Halcyra::Entities::IEntity* entity) {
        if (entity != nullptr)
            entity->ListenEvent<T>(shared_from_this());
        else
            Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<T>(shared_from_this());
    }
    void ListenAll(Halcyra::Entities::IEntity* entity) {
        Listen<Halcyra::TriggerEnterEvent>(entity);
        Listen<Halcyra::TriggerExitEvent>(entity);
        Listen<Halcyra::CollisionEnterEvent>(entity);
        Listen<Halcyra::CollisionExitEvent>(entity);
    }

private:
    void Write(const char* what, const std::shared_ptr<Halcyra::Entities::IEntity>& source, Engine::Collider* other) {
        // The source is known only as an IEntity. The cast across to Component leads to the
        // object's name, and a null source also ends as "none".
        auto* component = dynamic_cast<Engine::Component*>(source.get());
        Note(bus_ + " " + what + " " + (component ? component->gameObject()->Name() : "none") + " " +
             (other ? other->gameObject()->Name() : "none"));
    }
    std::string bus_;
};

// The handlers are called directly, with no physics step. For a trigger the global bus comes
// first, then the bus of the sensor's entity, then that of the other entity.
TEST_F(SceneEntityTest, ContactsReachTheGlobalBusThenTheOwnThenTheOthers) {
    LoadScene({});
    auto entityObject = [](const char* name, bool trigger) {
        auto object = Engine::SceneObject::Create(name);
        object->AddComponent<SceneEntity>();
        object->AddComponent<Engine::BoxCollider>()->SetIsTrigger(trigger);
        return object.Get();
    };
    Engine::SceneObject* a = entityObject("A", true);
    // B is solid because the collision rows need it: a collision with a trigger collider sends
    // nothing.
    Engine::SceneObject* b = entityObject("B", false);
    // The contact component sits on a child and reports for A's entity.
    auto sensor = Engine::SceneObject::Create("Sensor", a->transform());
    auto* contacts = sensor->AddComponent<Halcyra::CollisionComponent>();
    auto loose = Engine::SceneObject::Create("Loose");
    auto* looseCollider = loose->AddComponent<Engine::BoxCollider>();
    auto ghost = Engine::SceneObject::Create("Ghost");
    auto* ghostTrigger = ghost->AddComponent<Engine::BoxCollider>();
    ghostTrigger->SetIsTrigger(true);
    auto* bCollider = b->GetComponent<Engine::BoxCollider>();

    auto global = std::make_shared<Recorder>("global");
    auto own = std::make_shared<Recorder>("A");
    auto other = std::make_shared<Recorder>("B");
    // Null selects the global bus.
    global->ListenAll(nullptr);
    own->ListenAll(a->GetComponent<SceneEntity>());
    other->ListenAll(b->GetComponent<SceneEntity>());
    Take();

    // Builds the contact that the engine would pass, with the collider and its object filled in.
    auto hit = [](Engine::Collider* with) {
        Engine::Collision collision;
        collision.collider = with;
        collision.gameObject = with->gameObject();
        return collision;
    };
    // The expected lines are compared in order, so a row also fixes which bus is served first.
    struct Row {
        const char* what;
        std::function<void()> contact;
        Lines expected;
    } rows[] = {
        {"B enters A's trigger", [&] { contacts->OnTriggerEnter(*bCollider); },
         {"global enter A B", "A enter B B", "B enter A none"}},  // the other's bus gets Other none
        {"B leaves A's trigger", [&] { contacts->OnTriggerExit(*bCollider); },
         {"global exit A B", "A exit B B", "B exit A B"}},  // while exit sends the collider
        {"a collider without an entity enters", [&] { contacts->OnTriggerEnter(*looseCollider); },
         {"global enter A Loose"}},  // only the global event
        {"a collision with B begins", [&] { contacts->OnCollisionEnter(hit(bCollider)); },
         {"global hit A none", "A hit B none"}},  // nothing to the other's bus
        {"a collision with B ends", [&] { contacts->OnCollisionExit(hit(bCollider)); },
         {"global part A none", "A part B none"}},  //
        {"a collision with a trigger collider", [&] { contacts->OnCollisionEnter(hit(ghostTrigger)); },
         {}},  // sends nothing at all
        {"a collision with a solid object without an entity", [&] { contacts->OnCollisionEnter(hit(looseCollider)); },
         {"global hit A none"}},  //
    };
    // Take empties the list after each row, so a row sees only the lines of its own contact.
    for (const Row& row : rows) {
        row.contact();
        EXPECT_EQ(Take(), row.expected) << row.what;
    }
}

TEST_F(SceneEntityTest, ATriggerWithoutAnOwnEntityStillReachesTheOthersBus) {
    LoadScene({});
    auto zone = Engine::SceneObject::Create("Zone");
    auto* contacts = zone->AddComponent<Halcyra::CollisionComponent>();
    auto car = Engine::SceneObject::Create("Car");
    car->AddComponent<SceneEntity>();
    auto* collider = car->AddComponent<Engine::BoxCollider>();
    auto global = std::make_shared<Recorder>("global");
    auto carBus = std::make_shared<Recorder>("Car");
    global->ListenAll(nullptr);
    carBus->ListenAll(car->GetComponent<SceneEntity>());
    // The zone has no entity and so no bus of its own. The source is "none" in both lines, and the
    // middle one of the usual three drops out.
    contacts->OnTriggerEnter(*collider);
    EXPECT_EQ(Take(), (Lines{"global enter none Car", "Car enter none none"}));
}

}  // namespace
