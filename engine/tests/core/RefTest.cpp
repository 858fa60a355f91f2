#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// Implemented in a second base, so the interface's address is not the Object's.
class IPing {
public:
    virtual ~IPing() = default;
    virtual int Ping() const = 0;
};

class Pinger : public Component, public IPing {
public:
    int Ping() const override { return value; }
    int value = 0;
};

// Holds interface references into its own subtree and out of it.
class Holder : public Component {
public:
    Ref<IPing> inside;
    Ref<IPing> outside;
};

class RefTest : public ::testing::Test {
protected:
    Testing::SteppedLoop loop;
};

}  // namespace

TEST_F(RefTest, ARefToAnInterfaceReadsNullOnceItsObjectIsDestroyed) {
    auto obj = SceneObject::Create("pinger");
    Pinger* pinger = obj->AddComponent<Pinger>();
    pinger->value = 7;
    const Object* identity = pinger;
    Ref<IPing> direct(static_cast<IPing*>(pinger));
    Ref<IPing> converted = Ref<Pinger>(pinger);
    ASSERT_EQ(direct.Get(), static_cast<IPing*>(pinger));
    EXPECT_EQ(converted->Ping(), 7);
    EXPECT_TRUE(direct == converted);
    EXPECT_EQ(direct.Raw(), identity);

    Object::Destroy(obj.Get());
    EXPECT_EQ(direct->Ping(), 7);  // it goes at the end of the frame
    loop.Step();
    for (const Ref<IPing>* ref : {&direct, &converted}) {
        EXPECT_FALSE(*ref);
        EXPECT_EQ(ref->Get(), nullptr);
        EXPECT_TRUE(*ref == nullptr);
        // The identity stays, for maps and remove-by-handle.
        EXPECT_EQ(ref->Raw(), identity);
    }
    // A Ref made from a dead one is dead too.
    Ref<IPing> fromDead = direct;
    EXPECT_FALSE(fromDead);
}

TEST_F(RefTest, ARefReadsNullAfterItsObjectsMemoryIsGone) {
    // Neither case destroys the object first: the Ref must not look at freed memory to know.
    Ref<Object> owned;
    {
        auto asset = std::make_shared<Object>("asset");
        owned = asset.get();
        EXPECT_EQ(owned.Get(), asset.get());
    }
    EXPECT_FALSE(owned);
    EXPECT_EQ(owned.Get(), nullptr);

    // Every object has its life from birth, owned by a shared_ptr or not.
    Ref<Object> unowned;
    {
        Object onStack("stack");
        unowned = &onStack;
        EXPECT_EQ(unowned.Get(), &onStack);
    }
    EXPECT_FALSE(unowned);
}

TEST_F(RefTest, InstantiateRemapsInterfaceRefsIntoTheCopy) {
    auto outsider = SceneObject::Create("outsider");
    auto* far = outsider->AddComponent<Pinger>();
    far->value = 1;
    auto source = SceneObject::Create("source");
    auto* holder = source->AddComponent<Holder>();
    auto child = SceneObject::Create("child", source->transform());
    auto* near = child->AddComponent<Pinger>();
    near->value = 2;
    holder->inside = static_cast<IPing*>(near);
    holder->outside = static_cast<IPing*>(far);

    auto copy = Instantiate(source.Get());
    ASSERT_TRUE(copy);
    auto* copyHolder = copy->GetComponent<Holder>();
    auto* copyNear = copy->GetChild(0)->GetComponent<Pinger>();
    ASSERT_NE(copyNear, near);
    copyNear->value = 3;
    EXPECT_EQ(copyHolder->inside.Get(), static_cast<IPing*>(copyNear));
    EXPECT_EQ(copyHolder->inside->Ping(), 3);
    EXPECT_EQ(copyHolder->outside.Get(), static_cast<IPing*>(far));
    EXPECT_EQ(holder->inside->Ping(), 2);

    // The remapped Ref follows the copy's life, not its source's.
    Object::Destroy(copy->GetChild(0));
    loop.Step();
    EXPECT_FALSE(copyHolder->inside);
    EXPECT_TRUE(holder->inside);
    EXPECT_TRUE(copyHolder->outside);
}
