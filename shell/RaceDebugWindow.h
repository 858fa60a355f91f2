#pragma once
// The race window of developer builds (screen DebugRaceWindow, 20): four buttons that end the race
// at once with the player 1st, 2nd, 3rd or 4th, as an invalid finish without racers.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Game::UI::Debugging {

class RaceDebugWindow : public Halcyra::UI::Window<Halcyra::UI::WindowSettings> {
public:
    RaceDebugWindow() = default;
    RaceDebugWindow(const RaceDebugWindow&) = default;

    // Editor-set; a missing one is skipped.
    Engine::Ref<Engine::Button> firstPlaceWinButton;
    Engine::Ref<Engine::Button> secondPlaceWinButton;
    Engine::Ref<Engine::Button> thirdPlaceWinButton;
    Engine::Ref<Engine::Button> fourthPlaceWinButton;

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::DebugRaceWindow); }
    // Wires the four buttons, once.
    void Initialize() override;
};

}  // namespace Boltwick::Game::UI::Debugging
