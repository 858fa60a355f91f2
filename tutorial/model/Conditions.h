#pragma once
// Unlock conditions of game videos, as the backend catalogue describes them: an employee hired,
// equipment of a kind at a level, a garage at least as good as one, a car model owned. The
// catalogue loader builds them; what each rule checks comes with the videos' feature, so for now
// they answer as the base condition does.
#include <cstdint>
#include <string>

#include "garage/model/GarageIds.h"

namespace Boltwick::Tasks {

class ICondition {
public:
    virtual ~ICondition() = default;
    virtual std::string GetTextInfo() const = 0;
    virtual bool IsValid() const = 0;
};

// The base: the condition's own type name as its text, always valid.
class Condition : public ICondition {
public:
    std::string GetTextInfo() const override;
    bool IsValid() const override { return true; }
};

class EmployeeCondition final : public Condition {
public:
    explicit EmployeeCondition(std::int32_t employeeId) : EmployeeId(employeeId) {}

    // An EmployerId value.
    std::int32_t EmployeeId;
};

class EquipmentCondition final : public Condition {
public:
    EquipmentCondition(Garage::GarageEquipmentType type, std::int32_t level) : Type(type), Level(level) {}

    Garage::GarageEquipmentType Type;
    std::int32_t Level;
    // Not read: the texts use the key "or_better".
    std::string OrBetterText;
};

class GarageCondition final : public Condition {
public:
    explicit GarageCondition(std::uint16_t garageId) : GarageId(garageId) {}

    // A GarageId value.
    std::uint16_t GarageId;
    // Not read: the texts use the key "or_better".
    std::string OrBetterText;
};

class VehicleCondition final : public Condition {
public:
    explicit VehicleCondition(std::int32_t carId) : CarId(carId) {}

    // A CarId value.
    std::int32_t CarId;
};

}  // namespace Boltwick::Tasks
