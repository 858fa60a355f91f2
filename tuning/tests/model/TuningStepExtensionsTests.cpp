// Which step offers a tuning item: found by the item object itself, only in the containers of its
// own tuning type, the first step in order; nothing without containers or an item.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tuning/model/StatsTuningPart.h"
#include "tuning/model/TuningContainer.h"
#include "tuning/model/TuningStep.h"
#include "tuning/model/TuningStepExtensions.h"

namespace Boltwick::Tuning {
namespace {

using Extensions::TuningStepExtensions;

// Only the id and type vary between the tests' parts; two calls with equal arguments still give
// two distinct objects.
std::shared_ptr<ITuning> Part(std::int32_t id, TuningType type) {
    return std::make_shared<StatsTuningPart>(id, "part", "", nullptr, type, false, false, false, 30, 100, 1, false, 0,
                                             0, 0, 0, 0);
}

// The step's parts are the catalogue side of the search: an item is found only if its own pointer
// is in this list.
std::shared_ptr<ITuningStep> Step(std::uint16_t id, TuningType type, TuningStep::Parts parts) {
    return std::make_shared<TuningStep>(id, "step", type, nullptr, true, 0, std::move(parts), false, true, false);
}

TEST(TuningStepExtensions, TheParentStepIsTheFirstOfTheItemsTypeHoldingThatObject) {
    const auto rust = Part(46, TuningType::Body), putty = Part(4, TuningType::Body), turbo = Part(20, TuningType::Engine);
    // Same id and type as rust but another object, so a search by id would wrongly find rustStep
    // for it.
    const auto twinOfRust = Part(46, TuningType::Body);
    const auto rustStep = Step(1, TuningType::Body, {rust});
    // Holds rust as well, after rustStep, so the first case fails if the search returns the last
    // match instead of the first.
    const auto puttyStep = Step(2, TuningType::Body, {putty, rust});
    const auto turboStep = Step(8, TuningType::Engine, {turbo});
    // A misfiled step in a container of another type is not searched.
    const auto misfiled = Step(9, TuningType::Engine, {putty});
    // The engine container comes first, so without the type check putty would be found in misfiled
    // before puttyStep is reached. The null container and the null step in the body list must be
    // skipped, not dereferenced.
    const TuningStepExtensions::Containers containers = {
        std::make_shared<TuningContainer>("tuning_engine", TuningType::Engine, nullptr,
                                          TuningContainer::StepList{misfiled, turboStep}, false),
        nullptr,
        std::make_shared<TuningContainer>("tuning_body", TuningType::Body, nullptr,
                                          TuningContainer::StepList{nullptr, rustStep, puttyStep}, false),
    };
    // For rust the search passes over the engine container, the null one and the null step, then
    // returns rustStep.
    const struct {
        const char* what;
        std::shared_ptr<ITuning> item;
        const TuningStepExtensions::Containers* containers;
        std::shared_ptr<ITuningStep> step;
    } cases[] = {
        {"the first step holding it", rust, &containers, rustStep},
        {"in its own type's container", putty, &containers, puttyStep},
        {"another type", turbo, &containers, turboStep},
        {"an equal object that is not the catalogue's", twinOfRust, &containers, nullptr},
        {"no item", nullptr, &containers, nullptr},
        {"no containers", rust, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Names the failing row in the output, since every row shares one expectation.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TuningStepExtensions::GetParentTuningStep(c.item, c.containers), c.step);
    }
}

}  // namespace
}  // namespace Boltwick::Tuning
