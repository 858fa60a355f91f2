#pragma once
// The showroom's place in the catalogue: the catalogue taken from the cars' data, the current car
// stepped forwards and backwards with wrap-around, and the car to put on show announced.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/CarShowroomEvents.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/GarageEvents.h"

namespace Boltwick::Garage::Systems {

class CarShowroomManagingSystem : public Halcyra::Managers::SystemBase,
                                  public Halcyra::IAwake,
                                  public Halcyra::IListen<CarShowroomPreviousCarEvent>,
                                  public Halcyra::IListen<CarShowroomNextCarEvent>,
                                  public Halcyra::IListen<CarsListUpdatedEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;

    // The catalogue from the cars' data (nothing without it); the first car when none is current.
    void Refresh();

    // The car before the current one, the first wrapping to the last; a current car missing from
    // the catalogue gives none.
    void handleCallback(CarShowroomPreviousCarEvent arguments) override;
    // The car after the current one, the last wrapping to the first; a current car missing from
    // the catalogue gives the first.
    void handleCallback(CarShowroomNextCarEvent arguments) override;
    // A new catalogue starts again at its first car.
    void handleCallback(CarsListUpdatedEvent arguments) override;

private:
    std::shared_ptr<DataCarShowroom> _data;
};

}  // namespace Boltwick::Garage::Systems
