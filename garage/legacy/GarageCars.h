#pragma once
// The legacy garage's own small model: its two cars, its two characters and the owned-car list
// that "CarsData.json" holds.
#include <cstdint>
#include <vector>

#include "engine/base/JsonFwd.h"

enum class Cars : std::int32_t {
    oldR6 = 0,
    newR6 = 1,
};

enum class CharacterEnum : std::int32_t {
    Kestro = 0,
    Pradek = 1,
};

struct GarageCars {
    std::vector<Cars> OwnedCars;
};

// A missing member keeps the list empty; a member of the wrong type throws Engine::Json::Error.
void from_json(const Engine::Json::Value& json, GarageCars& cars);
