#pragma once
// Shows a drift run's score for developers: the run's points in `text` and the slide's in `skid`,
// each as a whole number (cut, not rounded), from the scene's first frame on.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

class DriftPointsTest : public Engine::Component {
public:
    DriftPointsTest() = default;
    DriftPointsTest(const DriftPointsTest&) = default;

    // Editor-set; either may be empty.
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Text> skid;

protected:
    // Follows DataDriftPoints.Points and DataDriftSkid.TotalPoints of the current Core, as long as
    // this object lives; a missing one is skipped.
    void Start() override;
};
