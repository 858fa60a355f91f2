/*
 * Checks how ObjectRef and ListenerHandle recognise one object through different base pointers and
 * how they follow its lifetime. An ObjectRef keeps a plain object alive through shared ownership,
 * while it merely observes an engine object and reads as null once that is destroyed. A
 * ListenerHandle keeps neither kind alive and tells a destroyed engine object from one whose
 * memory is gone. In both, the identity outlasts the object, so lists can still find the entry to
 * remove.
 */
#include "framework/core/ObjectRef.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "framework/events/ListenerHandle.h"
#include "framework/tests/TestSupport.h"

using namespace Halcyra;

namespace {

// Carries no data; it is needed just as a type for IListen.
struct Ping {};

// A scene component the framework drives, met through any of its interfaces.
class SceneTicker : public Engine::Component, public ITick, public IDisposable, public IListen<Ping> {
public:
    void Tick() override {}
    void Dispose() override {}
    void handleCallback(Ping) override {}
};

// A plain object; Hidden shows none of the framework's interfaces, so only the object knows them.
class Hidden {
public:
    // The virtual destructor makes the type polymorphic, which a run-time cast from Hidden to an
    // unrelated base requires.
    virtual ~Hidden() = default;
};
// enable_shared_from_this lets a bare `this` lead back to the owning shared_ptr.
class PlainTicker : public Hidden,
                    public ITick,
                    public IDisposable,
                    public std::enable_shared_from_this<PlainTicker> {
public:
    void Tick() override {}
    void Dispose() override {}
};

class PlainListener : public IListen<Ping>, public std::enable_shared_from_this<PlainListener> {
public:
    void handleCallback(Ping) override {}
};

// An engine object nothing owns through a shared_ptr.
class LooseModule : public Engine::Object, public IDisposable {
public:
    void Dispose() override {}
};

class ObjectRefTest : public FrameworkTesting::FrameworkTest {};

}  // namespace

TEST_F(ObjectRefTest, AnyHandleOnTheObjectFindsItsInterfaces) {
    auto plain = std::make_shared<PlainTicker>();
    auto holder = Engine::SceneObject::Create("ticker");
    auto* scene = holder->AddComponent<SceneTicker>();
    // The object field is the address of the whole object, while tick and disposable are the
    // adjusted base pointers. Every row must give the same three answers whichever pointer the
    // reference was built from.
    struct Case {
        const char* name;
        ObjectRef ref;
        void* object;
        ITick* tick;
        IDisposable* disposable;
        bool engine;
    };
    PlainTicker* p = plain.get();
    // The two-argument shared_ptr shares plain's ownership but stores p as another base, so the
    // reference sees just that static type.
    const std::vector<Case> cases = {
        {"plain, by a type that shows an interface", ObjectRef(std::shared_ptr<ITick>(plain, p)), p, p, p,
         false},
        {"plain, by a type that shows none", ObjectRef(std::shared_ptr<Hidden>(plain, p)), p, p, p, false},
        {"plain, by `this`", ObjectRef::FromPointer(p), p, p, p, false},
        {"engine, by an interface", ObjectRef::FromPointer(static_cast<ITick*>(scene)), scene, scene, scene,
         true},
        {"engine, by its own type", ObjectRef::FromPointer(scene), scene, scene, scene, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.ref.Get(), c.object);
        EXPECT_EQ(c.ref.Identity(), c.object);
        EXPECT_EQ(c.ref.IsEngineObject(), c.engine);
        EXPECT_FALSE(c.ref.IsUntracked());
        EXPECT_EQ(c.ref.As<ITick>(), c.tick);
        EXPECT_EQ(c.ref.As<IDisposable>(), c.disposable);
        // None of the objects implements IStart, so a failed lookup has to give null.
        EXPECT_EQ(c.ref.As<IStart>(), nullptr);
    }
}

TEST_F(ObjectRefTest, AnEngineObjectReadsMissingOnceDestroyedAndAPlainOneIsKept) {
    auto holder = Engine::SceneObject::Create("ticker");
    auto* scene = holder->AddComponent<SceneTicker>();
    ObjectRef engine = ObjectRef::FromPointer(static_cast<IDisposable*>(scene));
    std::weak_ptr<PlainTicker> watch;
    ObjectRef plain;
    {
        // After this block the reference is the sole owner, and the weak pointer can tell whether
        // it really holds on.
        auto made = std::make_shared<PlainTicker>();
        watch = made;
        plain = ObjectRef(made);
    }
    Engine::Object::Destroy(holder.Get());
    loop.Step();
    EXPECT_EQ(engine.Get(), nullptr);
    EXPECT_EQ(engine.As<ITick>(), nullptr);
    EXPECT_FALSE(engine);
    // Still the same identity, so a list can take it out by it.
    EXPECT_EQ(engine.Identity(), static_cast<void*>(scene));
    EXPECT_TRUE(engine.IsEngineObject());
    EXPECT_NE(plain.As<ITick>(), nullptr);
    EXPECT_FALSE(watch.expired());
}

// The object sits on the stack, so there is no shared_ptr to observe; the reference still has to
// notice its end. No engine step is needed, because the destructor has already run when the block
// closes.
TEST_F(ObjectRefTest, AnEngineObjectIsFollowedWhoeverOwnsIt) {
    ObjectRef ref;
    {
        LooseModule loose;
        ref = ObjectRef::FromPointer(&loose);
        EXPECT_TRUE(ref.IsEngineObject());
        EXPECT_NE(ref.As<IDisposable>(), nullptr);
    }
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ref.As<IDisposable>(), nullptr);
}

TEST_F(ObjectRefTest, ListenerHandleTellsDestroyedFromReleased) {
    auto holder = Engine::SceneObject::Create("listener");
    auto* component = holder->AddComponent<SceneTicker>();
    // Keeps the component's memory after its object is destroyed.
    std::shared_ptr<Engine::Object> memory = component->shared_from_this();
    // Made from an interface pointer, while the identity below comes from the component pointer;
    // both have to agree.
    ListenerHandle engine = ListenerHandle::Of(static_cast<IListen<Ping>*>(component));
    // One identity whichever base the listener is named by.
    const ListenerHandle::Identity id = ListenerHandle::IdentityOf(component);
    EXPECT_EQ(engine.Id(), id);
    EXPECT_EQ(ListenerHandle::Of(component).Id(), id);
    EXPECT_TRUE(engine.Alive());

    Engine::Object::Destroy(holder.Get());
    loop.Step();
    // Destroyed but still in memory: neither alive nor expired. In this state the handle reports
    // itself as untracked.
    EXPECT_FALSE(engine.Alive());
    EXPECT_FALSE(engine.Expired());
    EXPECT_TRUE(engine.IsUntracked());
    std::weak_ptr<Engine::Object> watch = memory;
    memory.reset();
    loop.Step();
    // Makes sure the memory is really gone, as otherwise the Expired check below would test
    // nothing.
    ASSERT_TRUE(watch.expired());
    EXPECT_TRUE(engine.Expired());
    EXPECT_EQ(engine.Id(), id);

    auto listener = std::make_shared<PlainListener>();
    ListenerHandle plain = ListenerHandle::Of(listener);
    // A raw pointer to a shared object finds its owner, so both handles expire together on the
    // reset below.
    ListenerHandle byThis = ListenerHandle::Of(listener.get());
    EXPECT_TRUE(plain.Alive());
    EXPECT_EQ(plain.Id(), byThis.Id());
    listener.reset();
    EXPECT_FALSE(plain.Alive());
    EXPECT_TRUE(plain.Expired());
    EXPECT_TRUE(byThis.Expired());

    // A plain listener without a shared_ptr owner has no lifetime the handle could follow.
    PlainListener onStack;
    EXPECT_TRUE(ListenerHandle::Of(&onStack).IsUntracked());
}
