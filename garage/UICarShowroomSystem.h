#pragma once
// Opens the showroom window (22) on the showroom's menu state and after every step through the
// catalogue, with its back and buy actions.
#include <cstdint>
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/SystemData.h"
#include "garage/model/CarShowroomEvents.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/ICar.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage::Systems {

class UICarShowroomSystem : public AwaitingSystem,
                            public Halcyra::IAwake,
                            public Halcyra::IListen<Menu::SetMenuStateEvent>,
                            public Halcyra::IListen<CarShowroomNextCarEvent>,
                            public Halcyra::IListen<CarShowroomPreviousCarEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    // Window 22 with the current car and fresh actions.
    void Show();

    void handleCallback(Menu::SetMenuStateEvent arguments) override;
    void handleCallback(CarShowroomNextCarEvent arguments) override;
    void handleCallback(CarShowroomPreviousCarEvent arguments) override;

    // Leaves the showroom: the loading screen, the showroom scene unloaded, then the current
    // garage again in the garage state.
    void Back();
    // A notice when no car place is free; otherwise the purchase of the current car (the car is
    // fixed at this moment, whatever the player shows while the answer is on its way).
    void Buy();

private:
    void OnPaid(std::shared_ptr<ICar> car);

    std::shared_ptr<DataCarShowroom> _data;
    std::shared_ptr<Menu::DataMenuState> _menuState;
};

}  // namespace Boltwick::Garage::Systems
