/*
 * Declares the system that stands between the shared equipment data and its window. OnAwake has to
 * run before Show if the window is to have groups.
 */
#pragma once
// Opens the equipment window (16) on the Equipment menu state and after every equipment added.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage::Systems {

class UIGarageEquipmentSystem : public Halcyra::Managers::SystemBase,
                                public Halcyra::IAwake,
                                public Halcyra::IListen<Menu::SetMenuStateEvent>,
                                public Halcyra::IListen<AddEquipmentEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    void Show();
    void Hide();

    // Reacts to the Equipment state alone; other states pass without hiding the window.
    void handleCallback(Menu::SetMenuStateEvent arguments) override;
    void handleCallback(AddEquipmentEvent arguments) override;

private:
    // Null until OnAwake has run; Show checks for that and leaves the groups out.
    std::shared_ptr<DataGarageEquipment> _equipment;
};

}  // namespace Boltwick::Garage::Systems
