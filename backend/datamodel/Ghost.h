#pragma once
// Recorded runs: another player's run as listed by the backend, and the player's own upload.
#include <cstdint>
#include <string>

#include "backend/datamodel/Enums.h"
#include "backend/datamodel/WireFwd.h"

namespace Boltwick::Backend::DataModel {

struct Ghost {
    // Upload of the player's run; data is the packed trajectory text.
    struct Out {
        Location location = Location::None;
        Mode mode = Mode::None;
        std::int32_t track = 0;
        std::int32_t car = 0;  // instance id of the player's chosen car
        std::int32_t value = 0;
        std::string data;

        bool operator==(const Out&) const = default;
    };

    // The run's id; it also names the run's packed trajectory file, so check it before use.
    std::string uuid;
    std::int32_t car = 0;
    std::string username;
    std::int32_t value = 0;
    // As listed: whatever the backend sends; the ghost transfer replaces it by the unpacked
    // trajectory text.
    std::string data;

    bool operator==(const Ghost&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Ghost);
BOLTWICK_WIRE_JSON_DECLARE(Ghost::Out);

}  // namespace Boltwick::Backend::DataModel
