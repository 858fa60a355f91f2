#pragma once
// What opens the track choice window (screen 10) and the track packs window (screen 39). The
// menu's screen controller builds them from the scene's track catalogue.
#include <functional>
#include <memory>
#include <vector>

#include "racing/model/ITrack.h"
#include "ui_framework/screens/ScreenSettings.h"

namespace Boltwick::Game {

class ChooseTrackWindowSettings : public Halcyra::UI::WindowSettings {
public:
    std::vector<std::shared_ptr<ITrack>> Tracks;
    // Run by the window's back button; may be empty.
    std::function<void()> BackButtonAction;
};

class TracksPacksWindowSettings : public Halcyra::UI::WindowSettings {
public:
    std::vector<std::shared_ptr<ITracksPack>> Packs;
    // Run by the window's back button; may be empty.
    std::function<void()> BackButtonAction;
};

}  // namespace Boltwick::Game
