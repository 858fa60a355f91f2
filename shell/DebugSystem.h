#pragma once
// Keyboard shortcuts for developers, each on the frame its key goes down. No scene registers it.
//   Q  a screenshot at three times the screen size into the application's data folder
//   1  the race ends with the player first (the replay's ghosts as racers), an invalid finish
//   2  an interstitial advert        3  a rewarded video
//   7  the player car's last lap ends
//   8  the shown car is previewed (nothing without one)
//   9  the backend's level is set one above the current one (nothing without a level)
#include <string>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::Debuging {

class DebugSystem : public Halcyra::Managers::SystemBase, public Halcyra::ITick {
public:
    static constexpr int kScreenshotScale = 3;

    void Tick() override;

    // The shot's file in folder: "Screenshot_<width>_<height>.png", or while that is taken the
    // first free "Screenshot_<width>_<height> (n).png", n from 1.
    static std::string ScreenshotPath(const std::string& folder, int width, int height);
    // Asks for the shot at the end of this frame and logs the file it goes to.
    static void TakeScreenshot();
};

}  // namespace Boltwick::Debuging
