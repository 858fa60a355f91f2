#pragma once
// Opens the race debug window (20) on the scene's first frame, without settings. The window shows
// only where the scene's UI set-up holds it: in developer builds.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::Test::UI {

class UIRaceDebugSystem : public Halcyra::Managers::SystemBase, public Halcyra::IStart {
public:
    void OnStart() override;
};

}  // namespace Boltwick::Test::UI
