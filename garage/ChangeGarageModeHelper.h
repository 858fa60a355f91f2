#pragma once
// A button of the scene that asks for a garage mode; the click is wired on its first frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "garage/model/GarageIds.h"

namespace Boltwick::Garage {

class ChangeGarageModeHelper : public Engine::Component {
public:
    ChangeGarageModeHelper() = default;
    ChangeGarageModeHelper(const ChangeGarageModeHelper&) = default;

    Engine::Ref<Engine::Button> ChangeView;
    GarageMode mode = GarageMode::Walk;

protected:
    void Start() override;
};

}  // namespace Boltwick::Garage
