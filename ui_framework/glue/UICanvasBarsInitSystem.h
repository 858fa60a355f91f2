#pragma once
// Makes "BarsCanvas", a full-screen canvas behind the other screens that the bars panels place
// themselves on, under DataBarsCanvas.ParentCanvas or else the UI canvas. Without either canvas,
// nothing is made.
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Boltwick::UI {

class UICanvasBarsInitSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake {
public:
    void OnAwake() override;
};

}  // namespace Boltwick::UI
