// The menu state: a change keeps the state it leaves as the previous one and tells the state's
// observers once; asking for the current state changes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/ManagerEvents.h"
#include "shell/MenuState.h"
#include "shell/MenuStateSystem.h"

namespace {

using Boltwick::Menu::DataMenuState;
using Boltwick::Menu::MenuStates;
using Boltwick::Menu::SetMenuStateEvent;
using Boltwick::Menu::Systems::MenuStateSystem;

// Runs a list of menu state requests through the event system and compares the resulting state,
// the previous state and the notification count with the expected ones. Each case gets its own
// core, so it begins in Garage with None as the previous state, and the results are read only
// after the whole list is sent.
struct MenuStateCase {
    const char* name;
    std::vector<MenuStates> sent;
    MenuStates state;
    MenuStates previous;
    // Notifications after the first call that subscribing makes.
    int changes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MenuStateCase; failures then show the case's name instead of raw bytes.
void PrintTo(const MenuStateCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuStateChanges : public ::testing::TestWithParam<MenuStateCase> {};

TEST_P(MenuStateChanges, KeepTheStateLeftAsThePreviousOne) {
    const MenuStateCase& c = GetParam();
    auto core = Halcyra::Core::Create();
    core->Add<Halcyra::Managers::ManagerEvents>();
    auto data = core->Add<DataMenuState>();
    core->Add<MenuStateSystem>();
    // Subscribing calls the observer at once, which brings this to 0, so only real changes count.
    int notified = -1;
    auto subscription = data->State.Subscribe([&](const MenuStates&) { ++notified; });

    // No frame is stepped before the checks, so each event must take effect within its send.
    for (const MenuStates state : c.sent)
        Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, SetMenuStateEvent{state});

    EXPECT_EQ(data->State.Value(), c.state);
    EXPECT_EQ(data->PreviousState, c.previous);
    EXPECT_EQ(notified, c.changes);
}

// For Shop, Profile, Profile the first two requests each notify, giving 2; the repeat must not
// overwrite the previous state, or it would read Profile instead of Shop. The names become test
// name suffixes, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    MenuState, MenuStateChanges,
    ::testing::Values(
        MenuStateCase{"StartsInTheGarage", {}, MenuStates::Garage, MenuStates::None, 0},
        MenuStateCase{"TheGarageAgainChangesNothing",
                      {MenuStates::Garage, MenuStates::Garage},
                      MenuStates::Garage,
                      MenuStates::None,
                      0},
        MenuStateCase{"TheShopFromTheGarage", {MenuStates::Shop}, MenuStates::Shop, MenuStates::Garage, 1},
        MenuStateCase{"ARepeatKeepsThePreviousOfTheChange",
                      {MenuStates::Shop, MenuStates::Profile, MenuStates::Profile},
                      MenuStates::Profile,
                      MenuStates::Shop,
                      2},
        MenuStateCase{"BackToTheGarage",
                      {MenuStates::TracksPacks, MenuStates::Garage},
                      MenuStates::Garage,
                      MenuStates::TracksPacks,
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
