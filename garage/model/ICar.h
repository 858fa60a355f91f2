#pragma once
// The faces of the car catalogue: a car, its brand and an editor-set group of cars. A car is no
// IItem: it has an id and a name of its own, without description or icon.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "framework/factories/ObjectsId.h"
#include "garage/model/GarageIds.h"
#include "garage/model/IBuyable.h"
#include "garage/model/IOwnable.h"
#include "garage/model/TuningIdsFwd.h"

namespace Boltwick::Garage {

class IBrand {
public:
    virtual ~IBrand() = default;
    virtual const std::string& Name() const = 0;
};

class ICar : public virtual Economic::IBuyable,
             public virtual Data::IOwnable,
             public virtual Data::IOpenable {
public:
    virtual std::int32_t Id() const = 0;
    virtual std::shared_ptr<IBrand> Brand() const = 0;
    virtual const std::string& Name() const = 0;
    virtual float Mass() const = 0;
    virtual float EnginePower() const = 0;
    virtual float Acceleration() const = 0;
    virtual float Speed() const = 0;
    // The brakes stat.
    virtual float Breaks() const = 0;
    virtual std::int32_t Subscribers() const = 0;
    virtual Engine::Color PaintColor() const = 0;
    // The drivable car's template.
    virtual Halcyra::Enums::ObjectsId TemplateId() const = 0;
    // The parked placeholder's template.
    virtual Halcyra::Enums::ObjectsId DummyTemplateId() const = 0;
    virtual const std::vector<Tuning::TuningStepId>& IndividualTuningSteps() const = 0;
    virtual ::Boltwick::Garage::DriveType DriveType() const = 0;
    // The parts fitted as standard, as TuningId values.
    virtual std::int32_t EngineId() const = 0;
    virtual std::int32_t WheelsId() const = 0;
    virtual std::int32_t TransmissionId() const = 0;
    virtual std::int32_t SuspensionId() const = 0;
    virtual std::int32_t BreaksId() const = 0;
};

class ICarsGroup {
public:
    virtual ~ICarsGroup() = default;
    virtual std::vector<std::shared_ptr<ICar>> Cars() const = 0;
};

}  // namespace Boltwick::Garage
