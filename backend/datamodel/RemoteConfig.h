#pragma once
// Settings of the HTTP client that the backend may change at run time.
#include <cstdint>

#include "backend/datamodel/WireFwd.h"

namespace Boltwick::Backend::DataModel::RemoteConfig {

struct HTTPConfig {
    std::int32_t attempts = 0;
    std::int32_t timeout = 0;  // seconds
    float retry_delay = 0.0f;  // seconds

    bool operator==(const HTTPConfig&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(HTTPConfig);

}  // namespace Boltwick::Backend::DataModel::RemoteConfig
