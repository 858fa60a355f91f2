#pragma once
// Drives the loading screen from the loader: a Single load shows it at its start and hides it at
// its end, unless a timed cover is running; additive loads leave it alone; the bar follows the
// load's progress. The timed cover (ShowScreen) keeps the screen up for at most that many seconds
// of game time (it stops while the game is paused), or until HideScreen. Subscribed to the loader
// while enabled. Without a controller (none has woken, or it is gone) ShowScreen and HideScreen
// do nothing. The static state lives in the engine context. Main thread only.
#include "engine/base/Signal.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "shell/LoadingScreen.h"

namespace Boltwick::Loading {

class LoadingScreenController : public Engine::Component {
public:
    Engine::Ref<LoadingScreen> loadingScreen;

    LoadingScreenController() = default;
    // A copy starts unsubscribed.
    LoadingScreenController(const LoadingScreenController& other)
        : Engine::Component(other), loadingScreen(other.loadingScreen) {}

    static void ShowScreen(float duration);
    static void HideScreen();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnStartLoading(int sceneIndex, Engine::LoadSceneMode mode);
    void OnLoadingProgressChanged(float progress);
    void OnEndLoading(int sceneIndex, Engine::LoadSceneMode mode);

    Engine::Connection startConnection;
    Engine::Connection progressConnection;
    Engine::Connection endConnection;
};

}  // namespace Boltwick::Loading
