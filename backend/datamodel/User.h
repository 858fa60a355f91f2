#pragma once
// The player's possessions as the player-data routes answer them. Every id here is the
// backend's instance id of one owned thing; the catalogue id travels in the other member.
#include <cstdint>
#include <vector>

#include "backend/datamodel/Enums.h"
#include "backend/datamodel/WireFwd.h"
#include "engine/base/Math.h"

namespace Boltwick::Backend::DataModel::User {

// One owned tuning item.
struct Part {
    std::int32_t id = 0;    // instance id
    std::int32_t part = 0;  // TuningId value

    bool operator==(const Part&) const = default;
};

// One owned car with the parts mounted on it.
struct Car {
    // The owned car's current paint and drive type.
    struct Data {
        Engine::Color paint_color = ZeroColor;
        DriveType drive_type = DriveType::None;

        bool operator==(const Data&) const = default;
    };

    std::int32_t id = 0;   // instance id
    std::int32_t car = 0;  // CarId value
    std::vector<Part> parts;
    Data data;

    bool operator==(const Car&) const = default;
};

// The player's garage.
struct Garage {
    std::int32_t id = 0;      // instance id
    std::int32_t garage = 0;  // GarageId value

    bool operator==(const Garage&) const = default;
};

// One hired employee.
struct Employer {
    std::int32_t id = 0;        // instance id
    std::int32_t user = 0;      // owning user id
    std::int32_t employer = 0;  // EmployerId value

    bool operator==(const Employer&) const = default;
};

// One owned equipment item.
struct Equipment {
    std::int32_t id = 0;         // instance id
    std::int32_t user = 0;       // owning user id
    std::int32_t equipment = 0;  // GarageEquipmentId value

    bool operator==(const Equipment&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Part);
BOLTWICK_WIRE_JSON_DECLARE(Car::Data);
BOLTWICK_WIRE_JSON_DECLARE(Car);
BOLTWICK_WIRE_JSON_DECLARE(Garage);
BOLTWICK_WIRE_JSON_DECLARE(Employer);
BOLTWICK_WIRE_JSON_DECLARE(Equipment);

}  // namespace Boltwick::Backend::DataModel::User
