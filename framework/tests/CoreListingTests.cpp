// The Core's read-only listing for tests: what it took, in order, wrappers where they were
// linked, and the order in which it disposes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/Core.h"
#include "framework/core/HashCodeTypeTool.h"
#include "framework/core/IComponentWrapper.h"
#include "framework/core/SystemBase.h"
#include "framework/tests/TestSupport.h"

namespace {

using Halcyra::Core;
using Halcyra::Extensions::HashCodeTypeTool;

// The number serves only to make distinct types. The Core keeps one object per exact run-time
// type, so each N is a registration of its own.
template <int N>
class Listed : public Halcyra::Managers::SystemBase {};

// Data with no life-cycle interface: stored, never disposed.
struct ListedData {};

class ListedPack : public Framework::Components::IComponentWrapper {
public:
    void Link(::Components::IComponentHolder* holder) override {
        // Runs while the pack itself is being added, which is why Listed<3> is recorded at depth
        // 1, one level below the pack.
        if (holder != nullptr) holder->Add<Listed<3>>();
    }
};

// Expected names come from the tool, so no compiler-dependent spelling of a type is written into
// the tests.
std::string NameOf(const std::type_info& type) {
    return HashCodeTypeTool::NameOf(type);
}

class CoreListing : public FrameworkTesting::FrameworkTest {};

TEST_F(CoreListing, ListsWhatWasTakenInOrderWithWrappersWhereTheyWereLinked) {
    auto core = Core::Create();
    core->Add<Listed<1>>();
    core->Add<ListedData>();
    core->Add<ListedPack>();
    core->Add<Listed<1>>();  // turned away: the first of a type wins
    core->Add<Listed<2>>();
    core->Remove<Listed<2>>();  // still listed: it was registered

    struct Seen {
        std::string name;
        bool linked;
        int depth;
        // EXPECT_EQ compares whole vectors, which needs equality on the element type.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const auto& record : core->Registrations())
        seen.push_back({record.Name, record.Linked, record.Depth});
    // Five rows come from five direct Adds: the repeated Listed<1> leaves none, and the pack
    // brings in Listed<3> as an extra one right after itself.
    EXPECT_EQ(seen, (std::vector<Seen>{{NameOf(typeid(Listed<1>)), false, 0},
                                       {NameOf(typeid(ListedData)), false, 0},
                                       {NameOf(typeid(ListedPack)), true, 0},
                                       {NameOf(typeid(Listed<3>)), false, 1},  // the pack's content
                                       {NameOf(typeid(Listed<2>)), false, 0}}));
}

TEST_F(CoreListing, TheDisposeObserverSeesEachDisposalNewestFirstAndCanBeCleared) {
    auto core = Core::Create();
    core->Add<Listed<1>>();
    core->Add<ListedData>();
    core->Add<ListedPack>();
    core->Add<Listed<2>>();
    std::vector<std::string> disposed;
    // The observer holds a reference to the local vector, so it must not be called once that
    // vector is gone.
    core->SetDisposeObserver([&](const std::type_info& type) { disposed.push_back(NameOf(type)); });
    core->Dispose();
    // The objects were taken in the order Listed<1>, Listed<3> (while the pack was linked),
    // Listed<2>, so the walk back gives 2, 3, 1.
    EXPECT_EQ(disposed, (std::vector<std::string>{NameOf(typeid(Listed<2>)), NameOf(typeid(Listed<3>)),
                                                  NameOf(typeid(Listed<1>))}))
        << "plain data is not disposable; the pack is not stored";

    disposed.clear();
    core->SetDisposeObserver({});
    // With the observer emptied, the list stays empty whatever this second Dispose does to the
    // objects.
    core->Dispose();
    EXPECT_TRUE(disposed.empty());
}

}  // namespace
