/*
 * Checks the order in which frame callbacks reach components, and how components are found by
 * type. The world keeps its callback lists up to date as objects come and go, so the central test
 * changes the hierarchy step by step and compares the kept lists with ones rebuilt from nothing.
 * Components report through the global gCalls into the fixture's own record, which SetUp connects
 * and clears and TearDown disconnects. The lookup test stands apart: it puts the same queries to
 * an object and its copy and compares the positions of what they find.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// Points to the record of the running fixture and is null otherwise; Note then drops the call.
std::vector<std::string>* gCalls = nullptr;

// Wants every callback of the loop; notes Start and Update by its tag.
class Every : public Component {
public:
    explicit Every(std::string tag = "", int order = 0) : tag(std::move(tag)), order_(order) {}
    int ExecutionOrder() const override { return order_; }
    std::string tag;
    // Runs once, from inside the next update walk.
    std::function<void()> onUpdate;

protected:
    void Start() override { Note(".Start"); }
    // Empty but overridden on purpose: a type that leaves a callback to the default drops out of
    // that list, and the fixed list would then hold no Every to compare.
    void FixedUpdate() override {}
    void Update() override {
        Note(".Update");
        // Emptied before the call, so the function runs once and may itself set a new one for the
        // next frame.
        if (auto f = std::exchange(onUpdate, nullptr)) f();
    }
    void LateUpdate() override {}

private:
    void Note(const char* what) {
        if (gCalls) gCalls->push_back(tag + what);
    }
    int order_;
};

// Leaves the fixed and late lists once it has had those callbacks.
class UpdateOnly : public Component {
protected:
    void Update() override {}
};

// Counts the two callbacks it has; fixed updates are left to the default.
class UpdateAndLate : public Component {
public:
    int updates = 0, lates = 0;

protected:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

// Gives an empty string for a component that is not an Every, such as UpdateOnly, and Tags leaves
// those out.
std::string TagOf(Component* c) {
    auto* e = dynamic_cast<Every*>(c);
    return e ? e->tag : "";
}

std::vector<std::string> Tags(const std::vector<Component*>& list) {
    std::vector<std::string> out;
    for (auto* c : list)
        if (auto t = TagOf(c); !t.empty()) out.push_back(t);
    return out;
}

// The numeric value of the list is printed on a mismatch, so all three can share one comparison
// loop.
constexpr World::CallbackList kLists[] = {World::CallbackList::Fixed, World::CallbackList::Update,
                                          World::CallbackList::Late};

// Two loaded scenes and the keep-alive one, roots with subtrees, and execution orders on both
// sides of the default.
class CallbackListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls = &calls;
        SceneManager::Register(1, "One", [](Scene&) {
            auto a = SceneObject::Create("a");
            a->AddComponent<Every>("a");
            auto ac = SceneObject::Create("ac", a->transform());
            ac->AddComponent<Every>("ac");
            SceneObject::Create("acg", ac->transform())->AddComponent<Every>("acg");
            auto b = SceneObject::Create("b");
            b->AddComponent<Every>("b");
            // Order 10 puts this one behind even the objects of later scenes, and the -5 below
            // puts cEarly ahead of a, although c is the last root.
            b->AddComponent<Every>("bLate", 10);
            SceneObject::Create("c")->AddComponent<Every>("cEarly", -5);
        });
        SceneManager::Register(2, "Two", [](Scene&) { SceneObject::Create("d")->AddComponent<Every>("d"); });
        SceneManager::LoadScene(1);
        // Additive, so that scene One stays loaded beside it.
        SceneManager::LoadScene(2, LoadSceneMode::Additive);
        auto k = SceneObject::Create("k");
        k->AddComponent<Every>("k");
        SceneObject::DontDestroyOnLoad(k.Get());
        // Gets the Start calls and the first updates over with before the record is cleared, so a
        // test sees only the calls it causes itself.
        loop.Step(0.02f);
        calls.clear();
    }
    // The record is a member of the fixture and is destroyed before the loop, which is declared
    // ahead of it, so the pointer has to be cleared while both still exist.
    void TearDown() override { gCalls = nullptr; }
    static SceneObject* Obj(const std::string& name) { return Find::ByName(name); }
    // Returns the first match in the order AllOfType gives, or null when no component has the tag.
    static Every* Tagged(const std::string& tag) {
        for (auto* e : Find::AllOfType<Every>())
            if (e->tag == tag) return e;
        return nullptr;
    }
    Testing::SteppedLoop loop;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(CallbackListTest, UpdatesRunInExecutionOrderThenSceneSiblingDepthFirstAndAttachmentOrder) {
    // Execution order decides first: -5 leads and 10 ends the list. The rest have order 0 and
    // follow scene One depth first (a, ac, acg, b), then scene Two (d), then the keep-alive scene
    // (k).
    const std::vector<std::string> expected{"cEarly", "a", "ac", "acg", "b", "d", "k", "bLate"};
    EXPECT_EQ(Tags(World::RebuiltListForTesting(World::CallbackList::Update)), expected);
    loop.Step();
    std::vector<std::string> updated;
    // Cuts "a.Update" at the dot to get "a". SetUp has already used up the Start calls, so each
    // entry here is an update.
    for (auto& call : calls) updated.push_back(call.substr(0, call.find('.')));
    EXPECT_EQ(updated, expected);
}

// The rows share one world and run in order, and later ones use objects made by earlier ones: z is
// made and woken in one row and destroyed in another. They can't be reordered or run alone.
TEST_F(CallbackListTest, ListsKeptInPlaceMatchAFullRebuildThroughAddsDestroysAndMoves) {
    // Carries the copy made in one row to the later row that destroys and replaces it.
    Ref<SceneObject> spawned;
    struct Row {
        const char* what;
        std::function<void()> act;
        bool rebuilds;  // a move of whole subtrees: the lists are rebuilt instead
    } rows[] = {
        {"a component on an object with children goes before them",
         [] {
             // With equal execution order the list must read a, a2, ac, acg, so this is an
             // insertion in the middle and not an append.
             Obj("a")->AddComponent<Every>("a2");
             // A type with no fixed or late update of its own, so the step after this row must
             // also prune it correctly.
             Obj("c")->AddComponent<UpdateOnly>();
         },
         false},
        {"a child appended under a middle object",
         [] { SceneObject::Create("n", Obj("ac")->transform())->AddComponent<Every>("n"); }, false},
        {"a copy lands in the active scene, before the additive and keep-alive ones",
         [&] {
             spawned = Instantiate(Obj("b"));
             // A copy takes the name of its source, so it is renamed at once and Obj("b") goes on
             // meaning the original.
             spawned->SetName("b copy");
         },
         false},
        {"a component in the keep-alive scene, the last one", [] { Obj("k")->AddComponent<Every>("k2"); },
         false},
        {"its own execution order puts it among the later ones",
         [] { Obj("acg")->AddComponent<Every>("g5", 5); }, false},
        {"a subtree destroyed from the middle", [] { Object::Destroy(Obj("ac")); }, false},
        {"one component destroyed", [] { Object::Destroy(Tagged("bLate")); }, false},
        {"one made and another returned in the same frame",
         [&] {
             // Destroyed before spawned is overwritten, since the old copy can't be reached
             // through it afterwards.
             Object::Destroy(spawned.Get());
             spawned = Instantiate(Obj("d"), Obj("a")->transform());
             spawned->SetName("d copy");
         },
         false},
        {"added from inside the update walk",
         [] {
             // The row only stores this function; the additions happen during the step below,
             // while the update list is being walked.
             Tagged("a")->onUpdate = [] {
                 Obj("b")->AddComponent<Every>("fromUpdate");
                 Instantiate(Obj("c"))->SetName("c copy");
             };
         },
         false},
        {"a sleeping subtree woken by activation",
         [] {
             // The child's component is attached before the parent's, the reverse of the order the
             // list needs, and both are woken by the one activation.
             auto z = SceneObject::Create("z", Obj("a")->transform());
             z->SetActive(false);
             SceneObject::Create("zc", z->transform())->AddComponent<Every>("zc");
             z->AddComponent<Every>("z");
             z->SetActive(true);
         },
         false},
        {"a reparent into the other scene", [] { Obj("b")->SetParent(Obj("d")); }, true},
        {"adds after the rebuild",
         [] {
             // After the reparent b lives under d in scene Two, so b3 belongs among the additive
             // scene's components, not in its old place.
             Obj("b")->AddComponent<Every>("b3");
             SceneObject::Create("m", Obj("a")->transform())->AddComponent<Every>("m");
         },
         false},
        {"a sibling move", [] { Obj("a")->SetSiblingIndex(99); }, true},
        {"adds and a destroy after the sibling move",
         [] {
             Obj("a")->AddComponent<Every>("a4");
             Obj("c")->AddComponent<Every>("c4");
             Object::Destroy(Obj("z"));
         },
         false},
        {"the additive scene unloaded", [] { SceneManager::UnloadSceneAsync(2); }, true},
    };
    for (auto& row : rows) {
        row.act();
        // Read before the step, because the lists are no longer stale after it. A plain add or
        // destroy must keep them current in place; the rows that move or unload whole subtrees
        // must mark them.
        EXPECT_EQ(World::ListsStaleForTesting(), row.rebuilds) << row.what;
        // 0.02 s: one fixed step, so every list is walked and pruned.
        loop.Step(0.02f);
        EXPECT_FALSE(World::ListsStaleForTesting()) << row.what;
        for (auto list : kLists)
            EXPECT_EQ(World::ListForTesting(list), World::RebuiltListForTesting(list))
                << row.what << ": list " << static_cast<int>(list)
                << "\n  kept:    " << testing::PrintToString(Tags(World::ListForTesting(list)))
                << "\n  rebuilt: " << testing::PrintToString(Tags(World::RebuiltListForTesting(list)));
    }
    // The last frames really ran over what the rows made.
    EXPECT_GE(World::ListForTesting(World::CallbackList::Update).size(), 10u);
}

// The components are added as q, pc, p, qEarly. Order -1 puts qEarly first, then p comes before
// its child pc, and q is last because its object was created after p.
TEST_F(CallbackListTest, StartFollowsTheDocumentedOrderNotTheOrderOfAdding) {
    auto p = SceneObject::Create("p");
    auto q = SceneObject::Create("q");
    q->AddComponent<Every>("q");
    auto pc = SceneObject::Create("pc", p->transform());
    pc->AddComponent<Every>("pc");
    p->AddComponent<Every>("p");
    q->AddComponent<Every>("qEarly", -1);
    loop.Step();
    std::vector<std::string> started;
    // The same step also records updates, so only the Start entries are kept.
    for (auto& call : calls)
        if (call.ends_with(".Start")) started.push_back(call);
    EXPECT_EQ(started, (std::vector<std::string>{"qEarly.Start", "p.Start", "pc.Start", "q.Start"}));
}

// The first instance shows which callbacks its type leaves to the default. That must keep a second
// instance out of the fixed list only, and not cost it the other two.
TEST_F(CallbackListTest, ALaterComponentOfATypeSeenToSkipACallbackStillGetsTheOthers) {
    auto* first = SceneObject::Create("u1")->AddComponent<UpdateAndLate>();
    // Long enough for one fixed step, without which the missing fixed update would not have shown
    // yet.
    loop.Step(0.02f);
    auto* second = SceneObject::Create("u2")->AddComponent<UpdateAndLate>();
    auto holds = [](World::CallbackList list, Component* c) {
        auto l = World::ListForTesting(list);
        return std::find(l.begin(), l.end(), c) != l.end();
    };
    // The first one showed the type has no fixed update of its own.
    EXPECT_FALSE(holds(World::CallbackList::Fixed, second));
    EXPECT_TRUE(holds(World::CallbackList::Update, second));
    EXPECT_TRUE(holds(World::CallbackList::Late, second));
    loop.Step(0.02f);
    // The first component went through both steps and the second only through the last, hence 2
    // and 1.
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(second->updates, 1);
    EXPECT_EQ(second->lates, 1);
}

namespace {

// Not a Component, so a lookup by this type has to cross from the component to its other base
// class.
class Face {
public:
    virtual ~Face() = default;
};
class BaseKind : public Component {};
class DerivedKind : public BaseKind {};
class FacedKind : public BaseKind, public Face {};
// Being final rules out subclasses, so a lookup for it can match this exact type alone, while one
// for BaseKind must also accept DerivedKind and FacedKind.
class Exact final : public Component {};
class ExactFaced final : public Component, public Face {};

}  // namespace

TEST(ComponentLookup, BaseClassesAndInterfacesFindSubclassesInAttachmentOrder) {
    Testing::SteppedLoop loop;
    auto obj = SceneObject::Create("o");
    // Components()[1..5]; [0] is the transform.
    obj->AddComponent<DerivedKind>();
    // Positions 1 to 5 end up as DerivedKind, Exact, FacedKind, Exact and ExactFaced; the expected
    // numbers in the rows refer to these.
    obj->AddComponent<Exact>();
    obj->AddComponent<FacedKind>();
    obj->AddComponent<Exact>();
    obj->AddComponent<ExactFaced>();
    // Taken before the extra Exact is attached below, so the copy ends at position 5 and the
    // original at 6.
    auto copy = Instantiate(obj.Get());
    // The engine's own attachment, where the exact type is not told.
    obj->AttachComponent(std::make_shared<Exact>());

    // Casts back to Component because the query may return a Face pointer. A null result becomes
    // an empty list, not a list holding null.
    auto one = [](auto* found) {
        return found ? std::vector<Component*>{dynamic_cast<Component*>(found)} : std::vector<Component*>{};
    };
    auto many = [](auto found) {
        std::vector<Component*> out;
        for (auto* f : found) out.push_back(dynamic_cast<Component*>(f));
        return out;
    };
    struct Row {
        const char* what;
        std::function<std::vector<Component*>(SceneObject&)> query;
        std::vector<int> expected;  // positions in the object's components
    } rows[] = {
        {"a base class finds the first subclass",
         [&](SceneObject& o) { return one(o.GetComponent<BaseKind>()); },
         {1}},
        {"an interface finds its first implementer",
         [&](SceneObject& o) { return one(o.GetComponent<Face>()); },
         {3}},
        {"a final class finds itself", [&](SceneObject& o) { return one(o.GetComponent<Exact>()); }, {2}},
        {"a final implementer", [&](SceneObject& o) { return one(o.GetComponent<ExactFaced>()); }, {5}},
        {"the transform", [&](SceneObject& o) { return one(o.GetComponent<Transform>()); }, {0}},
        {"every subclass of a base",
         [&](SceneObject& o) { return many(o.GetComponents<BaseKind>()); },
         {1, 3}},
        {"every implementer", [&](SceneObject& o) { return many(o.GetComponents<Face>()); }, {3, 5}},
        {"every component of a final class",
         [&](SceneObject& o) { return many(o.GetComponents<Exact>()); },
         {2, 4}},
        {"every component",
         [&](SceneObject& o) { return many(o.GetComponents<Component>()); },
         {0, 1, 2, 3, 4, 5}},
    };
    // Turns components into their positions in o. One that belongs to another object adds nothing,
    // so a copy that answered with the original's components would fail the comparison.
    auto positions = [](SceneObject& o, const std::vector<Component*>& found) {
        std::vector<int> out;
        for (auto* c : found)
            for (size_t i = 0; i < o.Components().size(); ++i)
                if (o.Components()[i].get() == c) out.push_back(static_cast<int>(i));
        return out;
    };
    for (auto& row : rows) {
        // The copy is asked the same, and finds its own components.
        EXPECT_EQ(positions(*copy, row.query(*copy)), row.expected) << row.what << " (copy)";
        // Two rows begin with "every compo", the one for the final class and the one for all
        // components, and both must also find position 6: {2, 4} becomes {2, 4, 6}.
        auto expected = row.expected;
        // The original also has the untold Exact at the end.
        if (std::string(row.what).find("every compo") == 0) expected.push_back(6);
        EXPECT_EQ(positions(*obj, row.query(*obj)), expected) << row.what;
    }

    // Being destroyed hides a component from lookups at once, whatever way it is found.
    Object::Destroy(obj->Components()[1].get());
    Object::Destroy(obj->Components()[2].get());
    Object::Destroy(obj->Components()[4].get());
    // No frame has been stepped, so the destroyed components still hold their positions and the
    // numbers don't shift. With 1, 2 and 4 hidden, the first BaseKind is at 3 and the first Exact
    // at 6.
    EXPECT_EQ(positions(*obj, one(obj->GetComponent<BaseKind>())), (std::vector<int>{3}));
    EXPECT_EQ(positions(*obj, one(obj->GetComponent<Exact>())), (std::vector<int>{6}));
    // Asking a component gives the same answer as asking the object it sits on.
    EXPECT_EQ(obj->Components()[3]->GetComponent<Exact>(), obj->Components()[6].get());
}
