// The race debug window of a developer build's sprint race: opened by UIRaceDebugSystem on the
// scene's first frame, its buttons clicked by path.
#include <gtest/gtest.h>

#include <string>

#include "DeveloperToolsTestScene.h"
#include "racing/model/RaceEvents.h"
#include "shell/UIRaceDebugSystem.h"

namespace {

using Boltwick::Game::GameOverEvent;
using Boltwick::Test::UI::UIRaceDebugSystem;
using DeveloperToolsTesting::Heard;
using Halcyra::Core;

class RaceDebugWindowTest : public DeveloperToolsTesting::DeveloperToolsScene {};

TEST_F(RaceDebugWindowTest, EachButtonEndsTheRaceAtItsPlaceAsAnInvalidFinishWithoutRacers) {
    StartScene(true, {}, [](Core& core) {
        core.Add<UIRaceDebugSystem>();
        core.Add<Heard<GameOverEvent>>();
    });
    EXPECT_EQ(Visible(), "Finish 1st | Finish 2nd | Finish 3rd | Finish 4th");

    const struct {
        const char* button;
        int position;
    } rows[] = {
        {"FirstPlaceButton", 1}, {"SecondPlaceButton", 2}, {"ThirdPlaceButton", 3}, {"FourthPlaceButton", 4}};
    auto& heard = Core::Get<Heard<GameOverEvent>>()->Events;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        heard.clear();
        Click(std::string("UICanvas/Windows/RaceDebugWindow/") + row.button);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].Position, row.position);
        EXPECT_FALSE(heard[0].isValid);
        EXPECT_TRUE(heard[0].RacersSorted.empty());
    }
    // The window stays for the next try.
    EXPECT_EQ(Visible(), "Finish 1st | Finish 2nd | Finish 3rd | Finish 4th");
}

}  // namespace
