#pragma once
// Opens the garage window (1) with the first owned car on its first frame. Built, registered by no
// scene: the menu screen controller opens the garage window itself.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "garage/model/GarageData.h"

namespace Boltwick::Garage::Systems {

class UIGarageSystem : public Halcyra::Managers::SystemBase, public Halcyra::IAwake, public Halcyra::IStart {
public:
    void OnAwake() override;
    void OnStart() override;

    void Show();
    void Hide();

private:
    std::shared_ptr<DataCars> _cars;
};

}  // namespace Boltwick::Garage::Systems
