#pragma once
// The legacy garage's car parameter records: a car's name with its parameters by name, a single
// named parameter, and a car's id with its name.
#include <cstdint>
#include <map>
#include <string>

class CarData {
public:
    CarData() = default;
    CarData(std::string carName, std::map<std::string, float> carParameters)
        : carName(std::move(carName)), carParameters(std::move(carParameters)) {}

    const std::string& CarName() const { return carName; }
    const std::map<std::string, float>& CarParameters() const { return carParameters; }

    // Multiplies the named parameter; an unknown name changes nothing.
    void SetParameterMultiplier(const std::string& name, float multiplier);

private:
    std::string carName;
    std::map<std::string, float> carParameters;
};

class CarParameter {
public:
    void SetName(std::string name) { parameterName = std::move(name); }
    void SetValue(float value) { parameterValue = value; }
    void SetMultiplier(float multiplier) { parameterValue *= multiplier; }

    std::string parameterName;
    float parameterValue = 0;
};

struct CarParameters {
    std::int32_t ID = 0;
    std::string Name;
};
