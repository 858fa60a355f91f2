#include "racing/model/RaceUI.h"

#include "framework/events/EventsExtensions.h"

void RaceUI::Pause(bool isPause) {
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(this, GamePauseEvent{isPause});
    if (Engine::SceneObject* panel = ModePanel()) panel->SetActive(!isPause);
    if (Engine::SceneObject* panel = PausePanel.Get()) panel->SetActive(isPause);
}

Engine::SceneObject* RaceUI::ModePanel() const {
    switch (mode) {
        case Boltwick::Mode::Sprint:
            return SprintRacePanel.Get();
        case Boltwick::Mode::Drift:
            return DriftRacePanel.Get();
        case Boltwick::Mode::Ring:
            return RingRacePanel.Get();
        case Boltwick::Mode::None:
            break;
    }
    return nullptr;
}
