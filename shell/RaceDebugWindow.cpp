/*
 * Gives each present button a click listener that sends a global GameOverEvent with that button's
 * finishing position, so the race ends through the event and not through a direct call.
 */
#include "shell/RaceDebugWindow.h"

#include <utility>

#include "framework/events/EventsExtensions.h"
#include "racing/model/RaceEvents.h"

namespace Boltwick::Game::UI::Debugging {

using Halcyra::Extensions::EventsExtensions;

void RaceDebugWindow::Initialize() {
    Window::Initialize();
    const std::pair<Engine::Button*, std::int32_t> buttons[] = {{firstPlaceWinButton.Get(), 1},
                                                                {secondPlaceWinButton.Get(), 2},
                                                                {thirdPlaceWinButton.Get(), 3},
                                                                {fourthPlaceWinButton.Get(), 4}};
    for (auto [button, position] : buttons) {
        if (button == nullptr) continue;
        // The position is captured by value because the loop variable is gone when the click
        // comes; the third button, for example, keeps 3.
        button->OnClick().AddListener([position] {
            GameOverEvent gameOver;
            gameOver.Position = position;
            gameOver.isValid = false;
            EventsExtensions::SendGlobalEvent(nullptr, std::move(gameOver));
        });
    }
}

}  // namespace Boltwick::Game::UI::Debugging
