/*
 * Connects the loader's signals to the loading screen and runs a timed cover beside them. Static
 * calls reach the screen through the controller that woke last, and the remaining time is kept in
 * the shared state. OnEndLoading reads that time to decide whether to hide the screen or leave it
 * to Update.
 */
#include "shell/LoadingScreenController.h"

#include "engine/base/ContextLocal.h"
#include "engine/core/Time.h"
#include "shell/LoadingController.h"

namespace Boltwick::Loading {

namespace {

struct ControllerState {
    Engine::Ref<LoadingScreenController> instance;
    float showingDuration = 0;
    bool isShowing = false;
};

ControllerState& State() {
    return Engine::ContextLocal<ControllerState>();
}

}  // namespace

void LoadingScreenController::ShowScreen(float duration) {
    ControllerState& s = State();
    LoadingScreenController* controller = s.instance.Get();
    if (controller == nullptr) return;
    // Set only once a controller is known to exist, so a call without one leaves no countdown
    // behind. A new call replaces the remaining time instead of adding to it.
    s.showingDuration = duration;
    if (LoadingScreen* screen = controller->loadingScreen.Get()) screen->Show();
    s.isShowing = true;
}

void LoadingScreenController::HideScreen() {
    ControllerState& s = State();
    LoadingScreenController* controller = s.instance.Get();
    if (controller == nullptr) return;
    // Clearing both values stops Update from counting and lets the next finished Single load hide
    // the screen again.
    s.isShowing = false;
    s.showingDuration = 0;
    if (LoadingScreen* screen = controller->loadingScreen.Get()) screen->Hide();
}

void LoadingScreenController::Awake() {
    State().instance = this;
}

void LoadingScreenController::OnEnable() {
    // The handlers capture this, so OnDisable must disconnect them before the controller goes
    // away.
    startConnection = LoadingController::OnStartLoadingScene().Connect(
        [this](int index, Engine::LoadSceneMode mode) { OnStartLoading(index, mode); });
    progressConnection = LoadingController::OnLoadingProgressChanged().Connect(
        [this](float progress) { OnLoadingProgressChanged(progress); });
    endConnection = LoadingController::OnEndLoadingScene().Connect(
        [this](int index, Engine::LoadSceneMode mode) { OnEndLoading(index, mode); });
}

void LoadingScreenController::OnDisable() {
    startConnection.Disconnect();
    progressConnection.Disconnect();
    endConnection.Disconnect();
}

void LoadingScreenController::Update() {
    ControllerState& s = State();
    if (!s.isShowing) return;
    // Counts down by frame time, so a duration of 0 or less is hidden at the next Update.
    s.showingDuration -= Engine::Time::DeltaTime();
    if (s.showingDuration <= 0) HideScreen();
}

void LoadingScreenController::OnStartLoading(int, Engine::LoadSceneMode mode) {
    // An additive load adds to a scene that stays in view, so it does not raise the cover.
    if (mode != Engine::LoadSceneMode::Single) return;
    if (LoadingScreen* screen = loadingScreen.Get()) screen->Show();
}

void LoadingScreenController::OnLoadingProgressChanged(float progress) {
    if (LoadingScreen* screen = loadingScreen.Get()) screen->SetProgress(progress);
}

void LoadingScreenController::OnEndLoading(int, Engine::LoadSceneMode mode) {
    // If a 10 s cover has 4 s left when a Single load ends, the screen stays up and Update hides
    // it when the time runs out.
    if (mode != Engine::LoadSceneMode::Single || State().showingDuration > 0) return;
    if (LoadingScreen* screen = loadingScreen.Get()) screen->Hide();
}

}  // namespace Boltwick::Loading
