#pragma once
// Opens the garage choice window (12) on the Garages menu state and again after a garage was
// bought, so the bought garage shows its new look.
#include <memory>

#include "career/model/CareerEvents.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageData.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage::Systems {

class UIGaragesSystem : public Halcyra::Managers::SystemBase,
                        public Halcyra::IAwake,
                        public Halcyra::IListen<Menu::SetMenuStateEvent>,
                        public Halcyra::IListen<Career::ProductBuyedEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    void Show();
    void Hide();

    void handleCallback(Menu::SetMenuStateEvent arguments) override;
    void handleCallback(Career::ProductBuyedEvent arguments) override;

private:
    std::shared_ptr<DataGarages> _garages;
};

}  // namespace Boltwick::Garage::Systems
