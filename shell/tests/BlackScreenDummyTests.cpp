// The black cover over a scene's first seconds, counted in real time.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "shell/BlackScreenDummy.h"
#include "testing/SteppedLoop.h"

namespace {

using Boltwick::Game::BlackScreenDummy;

TEST(BlackScreenDummy, StaysOpaqueSevenSecondsThenFadesInAFractionOfASecondAlsoWhileTheGameIsPaused) {
    Engine::Testing::SteppedLoop loop;
    Engine::RectTransform* canvas = Engine::CreateUIObject("Canvas");
    canvas->gameObject()->AddComponent<Engine::Canvas>();
    Engine::RectTransform* cover = Engine::CreateUIObject("Cover", canvas);
    auto* image = cover->gameObject()->AddComponent<Engine::Image>();
    image->SetColor({0, 0, 0, 1});
    auto* dummy = cover->gameObject()->AddComponent<BlackScreenDummy>();
    dummy->blackScreen = image;
    Engine::Time::SetTimeScale(0.0f);

    // Real seconds from the start of the scene's first frame, and the opacity then.
    struct Row {
        double at;
        float alpha;
    } rows[] = {
        {0.5, 1.0f},  {6.9, 1.0f},  // opaque for 7 s
        {7.3, 0.5f},                // half-way through the 0.6 s fade
        {7.65, 0.0f}, {9.0, 0.0f},  // gone
    };
    const double start = Engine::Time::UnscaledTimeSinceStart();
    for (const Row& row : rows) {
        while (Engine::Time::UnscaledTimeSinceStart() - start < row.at - 1e-6) loop.Step(0.05f);
        EXPECT_NEAR(image->GetColor().a, row.alpha, 0.1f) << row.at;
        EXPECT_EQ(image->GetColor().r, 0.0f) << "only the opacity moves";
    }
    EXPECT_EQ(Engine::Time::TimeSinceStart(), 0.0) << "the game stayed paused";
}

}  // namespace
