#pragma once
// Reads the owned cars of the legacy garage from "CarsData.json" in the persistent data folder
// when its object wakes, and hands them to the garage controller. Nothing writes the file.
//
// The file lies outside the game's control: one that is missing, unreadable or does not parse as
// the record is logged and a test list (oldR6, newR6, oldR6) stands in for it.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "garage/legacy/GarageCars.h"

class DataLoader : public Engine::Component {
public:
    static constexpr const char* kFileName = "CarsData.json";

    std::string SavePath;
    std::optional<GarageCars> garageCars;

protected:
    void Awake() override;
};
