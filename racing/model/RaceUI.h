#pragma once
// The race scene's screen root, as far as the shell needs it: the pause that the connection
// watcher calls when the connection is lost or the server is down. The racing feature fills in
// the rest (start, finish, the panels' contents).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "racing/model/ITrack.h"

// Announces a pause of the race or its end (the race's pause system stops and restarts the
// clock on it).
struct GamePauseEvent {
    bool isPaused = false;
};

class RaceUI : public Engine::Component {
public:
    RaceUI() = default;
    RaceUI(const RaceUI&) = default;

    // Editor-set; any may be missing.
    Engine::Ref<Engine::SceneObject> PausePanel;
    Engine::Ref<Engine::SceneObject> SprintRacePanel;
    Engine::Ref<Engine::SceneObject> DriftRacePanel;
    Engine::Ref<Engine::SceneObject> RingRacePanel;
    // The race panel of this mode is the one a pause hides; None has none.
    Boltwick::Mode mode = Boltwick::Mode::None;

    // Sends GamePauseEvent {isPause} on the scene's global bus, hides the mode's race panel while
    // paused (shows it again on resume) and shows the pause panel exactly while paused.
    void Pause(bool isPause);

private:
    Engine::SceneObject* ModePanel() const;
};
