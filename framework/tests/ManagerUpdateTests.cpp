/*
 * Pins down how ManagerUpdate walks its lists: who is ticked, in what order, and what happens when
 * entries come, go or throw while a pass is running. The test objects write to one shared trace
 * through Note, and Take returns that trace and empties it, so each comparison covers just what
 * happened since the previous Take. Some tests call the passes by hand on the fixture's private
 * manager. Others put a manager into a Core and let loop.Step drive it, which also covers
 * registration and the engine's frame order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "framework/core/ComponentUpdate.h"
#include "framework/core/Core.h"
#include "framework/core/ManagerUpdate.h"
#include "framework/tests/TestSupport.h"

using namespace Halcyra;
using Framework::Managers::ManagerUpdate;
using FrameworkTesting::Lines;
using FrameworkTesting::Note;

namespace {

// Notes its name when ticked, then runs its one-shot action.
class Ticker : public ITick, public std::enable_shared_from_this<Ticker> {
public:
    explicit Ticker(std::string name) : name_(std::move(name)) {}
    void Tick() override {
        Note(name_);
        // The member is emptied before the call, so an action that throws is spent too and the
        // second pass runs without it. The name is noted first, so a throwing ticker still shows
        // in the trace.
        if (action) std::exchange(action, {})();
    }
    std::function<void()> action;

private:
    std::string name_;
};

// Notes when it is destroyed.
class Mortal : public ITick {
public:
    // Puts the end of the object's life into the same trace as its tick, so the two can be
    // compared in order.
    ~Mortal() override { Note("destroyed"); }
    void Tick() override {
        if (action) std::exchange(action, {})();
    }
    std::function<void()> action;
};

// Ticked in all three passes.
class AllTicks : public ITick, public ITickFixed, public ITickLate {
public:
    explicit AllTicks(std::string name) : name_(std::move(name)) {}
    void Tick() override { Note(name_ + ".Tick"); }
    void FixedTick() override { Note(name_ + ".FixedTick"); }
    void LateTick() override { Note(name_ + ".LateTick"); }

private:
    std::string name_;
};

// Leaves out the fixed pass, so a FixedTick line in the trace can't come from it.
class TickAndLate : public ITick, public ITickLate {
public:
    void Tick() override { Note("Tick"); }
    void LateTick() override { Note("LateTick"); }
};

// Has no ITick, which is what keeps it from being handed over when it is registered with a Core.
class FixedOnly : public ITickFixed {
public:
    void FixedTick() override { Note("FixedTick"); }
};

// A scene component that ticks after every frame while it is alive.
class LateWidget : public Engine::Component, public ITickLate {
public:
    void LateTick() override { Note("widget.LateTick"); }
};

// Public: the scenario rows reach into it.
class ManagerUpdateTest : public FrameworkTesting::FrameworkTest {
public:
    // Gives the same object for the same name until the map is cleared, so Remove(T("B")) inside
    // an action means the B that was listed. The map shares ownership, so dropping a ticker from
    // the manager doesn't destroy it.
    std::shared_ptr<Ticker> T(const std::string& name) {
        auto& made = tickers[name];
        if (!made) made = std::make_shared<Ticker>(name);
        return made;
    }
    // An entity's private manager: never registered, never woken.
    std::shared_ptr<ManagerUpdate> updates = std::make_shared<ManagerUpdate>();
    std::map<std::string, std::shared_ptr<Ticker>> tickers;
};

}  // namespace

// Objects added to and removed from a list while it is being walked.
TEST_F(ManagerUpdateTest, ReentrantChangesDuringAPass) {
    // The actor runs the action from inside its own tick in the first pass. The second pass has no
    // action left and shows the list the first one left behind.
    struct Row {
        const char* proves;
        Lines listed;
        std::string actor;
        std::function<void(ManagerUpdateTest&)> action;
        Lines firstPass;
        Lines secondPass;
    } rows[] = {
        {"removing itself: the next entry is still ticked",
         {"A", "B", "C"},
         "B",
         [](ManagerUpdateTest& t) { t.updates->Remove(t.T("B")); },
         {"A", "B", "C"},
         {"A", "C"}},
        {"removing an earlier entry: the next entry is still ticked",
         {"A", "B", "C"},
         "B",
         [](ManagerUpdateTest& t) { t.updates->Remove(t.T("A")); },
         {"A", "B", "C"},
         {"B", "C"}},
        {"removing a later entry: it is not ticked",
         {"A", "B", "C"},
         "A",
         [](ManagerUpdateTest& t) { t.updates->Remove(t.T("C")); },
         {"A", "B"},
         {"A", "B"}},
        {"an entry added during the pass is ticked in it",
         {"A", "B", "C"},
         "A",
         [](ManagerUpdateTest& t) { t.updates->Add(t.T("D")); },
         {"A", "B", "C", "D"},
         {"A", "B", "C", "D"}},
        {"Clear ends the pass",
         {"A", "B", "C"},
         "B",
         [](ManagerUpdateTest& t) { t.updates->Clear(); },
         {"A", "B"},
         {}},
        {"Clear ends the pass even when entries are added after it",
         {"A", "B", "C"},
         "A",
         [](ManagerUpdateTest& t) {
             // After A's tick the list holds D and E. A walk that merely compared its next index,
             // 1, with the new size, 2, would go on to E; the expected first pass of A alone rules
             // that out.
             t.updates->Clear();
             t.updates->Add(t.T("D"));
             t.updates->Add(t.T("E"));
         },
         {"A"},
         {"D", "E"}},
        {"added twice: ticked twice; one Remove takes out the first",
         {"A", "B", "A"},
         "B",
         [](ManagerUpdateTest& t) { t.updates->Remove(t.T("A")); },
         {"A", "B", "A"},
         {"B", "A"}},
        {"removed and added again: ticked at its old place and at the end",
         {"A", "B", "C"},
         "B",
         [](ManagerUpdateTest& t) {
             // The list becomes A, C, B while B is at index 1. C is still next and B comes round
             // again at the end, giving A, B, C, B; the second pass then follows the new order A,
             // C, B.
             t.updates->Remove(t.T("B"));
             t.updates->Add(t.T("B"));
         },
         {"A", "B", "C", "B"},
         {"A", "C", "B"}},
        {"a throw ends the pass; the next one ticks everybody",
         {"A", "B", "C"},
         "B",
         [](ManagerUpdateTest&) { throw std::runtime_error("tick failed"); },
         {"A", "B"},
         {"A", "B", "C"}},
    };
    for (const auto& row : rows) {
        // Each row starts with a new manager and new tickers, so no entry or unspent action
        // carries over.
        updates = std::make_shared<ManagerUpdate>();
        tickers.clear();
        for (const auto& name : row.listed) updates->Add(T(name));
        // Set after listing, which works because the manager and T share the object. In the row
        // that lists A twice, both entries are one ticker.
        T(row.actor)->action = [this, &row] { row.action(*this); };
        // Just the throwing row gets to the catch; swallowing the exception here lets that row go
        // on to its second pass.
        try {
            updates->Tick();
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(Take(), row.firstPass) << row.proves;
        updates->Tick();
        EXPECT_EQ(Take(), row.secondPass) << row.proves;
    }
}

// The trace order is the proof: "still ticking" is noted after the drop and must come before
// "destroyed". If the manager let go of its reference during the call, the object would die inside
// its own Tick.
TEST_F(ManagerUpdateTest, EntryDroppedDuringItsOwnTickLivesToTheEndOfIt) {
    struct Row {
        const char* proves;
        std::function<void(ManagerUpdate&, Mortal*)> drop;
    } rows[] = {
        {"removing itself", [](ManagerUpdate& u, Mortal* self) { u.Remove(self); }},
        {"clearing its manager", [](ManagerUpdate& u, Mortal*) { u.Clear(); }},
    };
    for (const auto& row : rows) {
        {
            // This owner ends with the block, which leaves the manager's list as the last one. The
            // action captures a raw pointer because a shared one would itself keep the object
            // alive and hide the result.
            auto only = std::make_shared<Mortal>();
            updates->Add(only);
            // The list is its last owner: it must outlive its own tick.
            only->action = [this, &row, raw = only.get()] {
                row.drop(*updates, raw);
                Note("still ticking");
            };
        }
        updates->Tick();
        EXPECT_EQ(Take(), (Lines{"still ticking", "destroyed"})) << row.proves;
    }
}

// Each pass is called once and each leaves one line, so an object filed under a wrong interface
// would add to the trace or leave a gap in it.
TEST_F(ManagerUpdateTest, ObjectsAreFiledByTheInterfacesTheyImplement) {
    updates->Add(std::make_shared<TickAndLate>());
    updates->Add(std::make_shared<FixedOnly>());
    // Nothing to file: changes nothing.
    updates->Add(std::make_shared<int>(3));
    // A null pointer still has a type that implements ITick, so the type alone must not be enough
    // to file it.
    updates->Add(std::shared_ptr<TickAndLate>());
    updates->FixedTick();
    updates->Tick();
    updates->LateTick();
    EXPECT_EQ(Take(), (Lines{"FixedTick", "Tick", "LateTick"}));
}

TEST_F(ManagerUpdateTest, EngineCallbacksDriveTheSceneManagerEveryFrame) {
    auto core = Core::Create();
    core->Add<ManagerUpdate>();
    // Goes to the Core and not to the manager. Its ITick gets it handed over, and it is then filed
    // for the fixed and late passes as well.
    core->Add(std::make_shared<AllTicks>("all"));
    // Registration hands over ITick objects only: this one gets nothing.
    core->Add(std::make_shared<FixedOnly>());
    // Empties the trace, so the comparison below covers the frame alone.
    Take();
    // 0.02 s is one fixed step: fixed ticks, then ticks, then late ticks.
    loop.Step(0.02f);
    EXPECT_EQ(Take(), (Lines{"all.FixedTick", "all.Tick", "all.LateTick"}));
}

// Two Cores give two managers but share one scene object, which carries a ComponentUpdate for each
// of them.
TEST_F(ManagerUpdateTest, ManagersObjectIsFoundOrMadeAndCarriesOneComponentPerManager) {
    // Takes the name before any manager exists, so the lookup has an inactive candidate to pass
    // over.
    auto inactive = Engine::SceneObject::Create("Managers");
    inactive->SetActive(false);
    auto first = Core::Create();
    first->Add<ManagerUpdate>();
    Engine::SceneObject* managers = Engine::Find::ByName("Managers");
    // Stops the test here on null, since the pointer is dereferenced further down.
    ASSERT_NE(managers, nullptr);
    // The inactive one is not found: a new one is made.
    EXPECT_NE(managers, inactive.Get());
    EXPECT_TRUE(inactive->GetComponents<ComponentUpdate>().empty());

    auto firstTicker = std::make_shared<AllTicks>("first");
    first->Add(firstTicker);
    auto second = Core::Create();
    second->Add<ManagerUpdate>();
    second->Add(std::make_shared<AllTicks>("second"));
    // The second manager found the object made for the first: two components on one object, not
    // one on each of two.
    EXPECT_EQ(managers->GetComponents<ComponentUpdate>().size(), 2u);
    Take();
    loop.Step(0.02f);
    auto frame = Take();
    // Searches for the lines rather than comparing the whole frame, so the order between the two
    // managers is left open.
    EXPECT_NE(std::find(frame.begin(), frame.end(), "first.Tick"), frame.end());
    EXPECT_NE(std::find(frame.begin(), frame.end(), "second.Tick"), frame.end());
}

// An exception costs the rest of that pass but not the following frames.
TEST_F(ManagerUpdateTest, ThrowingTickIsLoggedByTheEngineAndTheNextFrameRuns) {
    auto core = Core::Create();
    core->Add<ManagerUpdate>();
    auto a = std::make_shared<Ticker>("A");
    auto b = std::make_shared<Ticker>("B");
    Core::Get<ManagerUpdate>()->Add(a);
    Core::Get<ManagerUpdate>()->Add(b);
    // A is listed first, so its throw keeps B from being ticked in this frame. The action is spent
    // by then, and the next frame gives A, B.
    a->action = [] { throw std::runtime_error("tick failed"); };
    loop.Step();
    EXPECT_EQ(Take(), (Lines{"A"}));
    EXPECT_EQ(log.Count(Engine::LogType::Exception, "tick failed"), 1);
    loop.Step();
    EXPECT_EQ(Take(), (Lines{"A", "B"}));
}

TEST_F(ManagerUpdateTest, DestroyedSceneComponentIsPassedOver) {
    auto holder = Engine::SceneObject::Create("widget");
    auto* widget = holder->AddComponent<LateWidget>();
    updates->Add(widget);
    // Shows that the component is listed and ticked while alive; without this the empty trace
    // below would prove nothing.
    updates->LateTick();
    EXPECT_EQ(Take(), (Lines{"widget.LateTick"}));
    Engine::Object::Destroy(holder.Get());
    // Gives the engine a frame to finish the destruction before the list is walked again.
    loop.Step();
    updates->LateTick();
    EXPECT_TRUE(Take().empty());
    // Removing it afterwards is harmless.
    updates->Remove(widget);
}

// The manager shares ownership of plain objects, and one on the stack has no owner to share with.
// The refusal is a logged error and not an exception, so the caller carries on.
TEST_F(ManagerUpdateTest, PlainObjectNotOwnedBySharedPtrIsRefused) {
    Ticker onStack("stack");
    updates->Add(&onStack);
    updates->Tick();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(log.Count(Engine::LogType::Error, "not added"), 1);
}

// Dispose leaves the list as it was, and a later Tick still gets to A.
TEST_F(ManagerUpdateTest, DisposingTheManagerChangesNothing) {
    updates->Add(T("A"));
    updates->Dispose();
    updates->Tick();
    EXPECT_EQ(Take(), (Lines{"A"}));
}
