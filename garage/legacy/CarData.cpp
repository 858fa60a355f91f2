/*
 * Scales a stored parameter in place, so 100 multiplied twice by 1.5 becomes 225.
 */
#include "garage/legacy/CarData.h"

void CarData::SetParameterMultiplier(const std::string& name, float multiplier) {
    // Unlike operator[], find adds no entry for an unknown name.
    auto found = carParameters.find(name);
    if (found != carParameters.end()) found->second *= multiplier;
}
