/*
 * Reads "OwnedCars" from a JSON object into the record's list.
 */
#include "garage/legacy/GarageCars.h"

#include "engine/base/Json.h"

void from_json(const Engine::Json::Value& json, GarageCars& cars) { Engine::Json::Read(json, "OwnedCars", cars.OwnedCars); }
