/*
 * Maps the connection state to one on/off value and applies it to two canvases found by name.
 * Nothing is cached, so a canvas loaded later is picked up at the next state change.
 */
#include "shell/PopupVisiableWatchDog.h"

#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

using HTTP::HTTPv2;

namespace {

// Only the canvas component is switched. The object itself stays active, because the lookup finds
// active objects only and could not find a deactivated one to switch it on again.
void SetCanvas(const std::string& name, bool enabled) {
    if (name.empty()) return;
    Engine::SceneObject* object = Engine::Find::ByName(name);
    if (object == nullptr) return;
    if (auto* canvas = object->GetComponent<Engine::Canvas>()) canvas->SetEnabled(enabled);
}

}  // namespace

void PopupVisiableWatchDog::Initilize() {
    HTTPv2::stateChanged().Add(&HandleStateChange);
    HandleStateChange();
}

void PopupVisiableWatchDog::HandleStateChange() {
    bool enabled = false;
    switch (HTTPv2::state()) {
        case HTTPv2::State::Online:
            enabled = true;
            break;
        case HTTPv2::State::Offline:
        case HTTPv2::State::Down:
        case HTTPv2::State::AnotherSession:
            enabled = false;
            break;
        // Returning here, and not breaking, leaves both canvases as the last decisive state set
        // them.
        case HTTPv2::State::None:
        case HTTPv2::State::Retry:
            return;
    }
    SetCanvas(LoadingUIName, enabled);
    SetCanvas(VehicleCanvasName(), enabled);
}

std::string PopupVisiableWatchDog::VehicleCanvasName() {
    if (!Engine::Application::HasSetting(VehicleCanvasSetting)) return DefaultVehicleCanvasName;
    return Engine::Application::Setting(VehicleCanvasSetting);
}

}  // namespace Boltwick::Backend
