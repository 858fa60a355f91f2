#pragma once
// Which owned car the garage previews (and the scene has chosen): the kept choice, else the first
// owned car; and stepping through the owned cars with wrap-around.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/PreviewCarEvents.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

class PreviewCarSystem : public Halcyra::Managers::SystemBase,
                         public Halcyra::IAwake,
                         public Halcyra::IListen<PreviewCarEvent>,
                         public Halcyra::IListen<ChooseNextCarEvent>,
                         public Halcyra::IListen<ChoosePreviousCarEvent>,
                         public Halcyra::IListen<CarsListUpdatedEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    // The kept choice when it holds a car; else none when nothing is owned; else the first owned
    // car, which also becomes the kept choice.
    void Refresh();

    // The id is kept as given even when it is not owned; the car is then the first owned one.
    void handleCallback(PreviewCarEvent arguments) override;
    void handleCallback(ChooseNextCarEvent arguments) override;
    void handleCallback(ChoosePreviousCarEvent arguments) override;
    void handleCallback(CarsListUpdatedEvent arguments) override;

private:
    std::shared_ptr<DataCar> _dataCar;
    std::shared_ptr<DataCars> _dataCars;
};

}  // namespace Boltwick::Garage::Systems
