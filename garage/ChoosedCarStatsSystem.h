#pragma once
// Copies the base stats of the car in DataCar into the scene's stat components on the first
// frame, and again whenever that car is previewed.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageEvents.h"
#include "racing/model/CarStatsData.h"

namespace Boltwick::Garage::Systems {

class ChoosedCarStatsSystem : public Halcyra::Managers::SystemBase,
                              public Halcyra::IAwake,
                              public Halcyra::IStart,
                              public Halcyra::IListen<PreviewCarEvent> {
public:
    void OnAwake() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    // Only for the instance DataCar holds (the preview has already put the previewed car there).
    void handleCallback(PreviewCarEvent arguments) override;

private:
    // Speed, acceleration and brakes of the car; all 0 without one.
    void Refresh();

    std::shared_ptr<DataCar> _dataCar;
    std::shared_ptr<Game::DataMaxSpeed> _dataMaxSpeed;
    std::shared_ptr<Game::DataAcceleration> _dataAcceleration;
    std::shared_ptr<Game::DataControlls> _dataControlls;
};

}  // namespace Boltwick::Garage::Systems
