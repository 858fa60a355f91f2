#pragma once
// Keeps two overlay canvases off while the connection is bad, so the connection popups are not
// covered: the loading screen's canvas (object "[LoadingUI]") and the vehicle controls' canvas
// (the object named by the setting "vehicle_controls_canvas"). Online switches both on; Offline,
// Down and AnotherSession switch both off, in that order; None and Retry leave them. Each object
// is looked up by name among the active objects of the loaded scenes at that moment; one that is
// missing or has no canvas is skipped and the other is still handled.
//
// Initilize (spelled so) is a start-up hook of the engine, registered by the game's boot and
// called by nothing else; it stays subscribed for the whole run and, being subscribed first,
// always runs before the scene's State2EventSystem.
#include <string>

namespace Boltwick::Backend {

class PopupVisiableWatchDog {
public:
    static constexpr const char* LoadingUIName = "[LoadingUI]";
    static constexpr const char* VehicleCanvasSetting = "vehicle_controls_canvas";
    // The name used when the setting is missing.
    static constexpr const char* DefaultVehicleCanvasName = "[VehicleControlsUI]";

    // Subscribes HandleStateChange to the HTTP client's state changes, then runs it once.
    static void Initilize();
    static void HandleStateChange();
    static std::string VehicleCanvasName();
};

}  // namespace Boltwick::Backend
