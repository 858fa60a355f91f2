/*
 * Fills entry 0 of the legacy car table; calling KostylInit again resets that entry.
 */
#include "garage/legacy/CarsParameterData.h"

void CarsParameterData::SetParameterMultiplier(std::int32_t, const std::string&, float) {}

void CarsParameterData::KostylInit() { CarDatas[0] = CarData("rook 06", {{"Speed", 100.0f}}); }
