#pragma once
// Remembers the car the player picked for racing (ChooseCarEvent) for the rest of the run, with
// the paint and drive type the tuning data holds for the car on show at that moment.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageEvents.h"
#include "tuning/model/DataTuning.h"

namespace Boltwick::Garage::Systems {

class ChooseCarSystem : public Halcyra::Managers::SystemBase,
                        public Halcyra::IAwake,
                        public Halcyra::IListen<ChooseCarEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // LocalStorage::ChoosedCarInfo = (the instance id, the car owned under it or none, the tuning
    // colour, the tuning drive type); without tuning data, no colour and no drive type.
    void handleCallback(ChooseCarEvent arguments) override;

private:
    std::shared_ptr<DataCars> _dataCars;
    std::shared_ptr<Tuning::DataTuning> _dataTuning;
};

}  // namespace Boltwick::Garage::Systems
