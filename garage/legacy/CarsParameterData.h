#pragma once
// The legacy garage's car parameters by car id. Waking fills the one entry the scenes use.
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "garage/legacy/CarData.h"

class CarsParameterData : public Engine::Component {
public:
    std::map<std::int32_t, CarData> CarDatas;

    // Does nothing; the buttons wired to it expect it.
    void SetParameterMultiplier(std::int32_t carID, const std::string& name, float multiplier);
    // Entry 0: "rook 06" with "Speed" 100.
    void KostylInit();

protected:
    void Awake() override { KostylInit(); }
};
