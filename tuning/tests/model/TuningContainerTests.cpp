// A tuning container's step list: no step twice, and clearing un-owns what it held.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tuning/model/TuningContainer.h"
#include "tuning/model/TuningStep.h"

namespace Boltwick::Tuning {
namespace {

// The last argument makes the step owned from the start; otherwise the IsOwned checks after Clear
// would pass without Clear doing anything.
std::shared_ptr<TuningStep> OwnedStep(std::uint16_t id) {
    auto step = std::make_shared<TuningStep>(id, "step", TuningType::Body, nullptr, false, 30.0f,
                                             TuningStep::Parts{}, false, true, true);
    return step;
}

TEST(TuningContainer, AddKeepsOneOfEachStepAndClearUnownsThem) {
    const auto a = OwnedStep(1), b = OwnedStep(2);
    // The container already holds a from its constructor list, so the Add(a) below is a duplicate
    // too and the list ends as a, b.
    TuningContainer container("tuning_body", TuningType::Body, nullptr, {a}, false);
    container.Add(a);
    container.Add(b);
    container.Add(b);
    EXPECT_EQ(container.Steps(), (std::vector<std::shared_ptr<ITuningStep>>{a, b}));
    container.Remove(a);
    // Removing a again finds nothing and must leave b in place.
    container.Remove(a);
    EXPECT_EQ(container.Steps(), (std::vector<std::shared_ptr<ITuningStep>>{b}));
    // Puts a back so that Clear has both steps to un-own.
    container.Add(a);
    container.Clear();
    EXPECT_TRUE(container.Steps().empty());
    EXPECT_FALSE(a->IsOwned());
    EXPECT_FALSE(b->IsOwned());
}

}  // namespace
}  // namespace Boltwick::Tuning
