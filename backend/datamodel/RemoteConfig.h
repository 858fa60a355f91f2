#pragma once
// Settings of the HTTP client that the backend may change at run time.
#include <cstdint>

#include "engine/base/Json.h"

namespace Boltwick::Backend::DataModel::RemoteConfig {

struct HTTPConfig {
    std::int32_t attempts = 0;
    std::int32_t timeout = 0;  // seconds
    float retry_delay = 0.0f;  // seconds

    bool operator==(const HTTPConfig&) const = default;
};

void to_json(Engine::Json::Value& json, const HTTPConfig& record);
void from_json(const Engine::Json::Value& json, HTTPConfig& record);

}  // namespace Boltwick::Backend::DataModel::RemoteConfig
