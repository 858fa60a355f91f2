#pragma once
// What the game keeps in memory across scene loads for the whole run: the save record, the
// chosen track and car, the chosen car's tuning data and whether tuning has synced with the
// backend. Everything starts empty (or false) and belongs to the engine context, so an engine
// reset starts the run afresh. Main thread.
#include <cstdint>
#include <memory>

#include "backend/datamodel/Enums.h"
#include "engine/base/Math.h"
#include "racing/model/ITrack.h"
#include "shell/GameData.h"

namespace Boltwick::Garage {
class ICar;
}  // namespace Boltwick::Garage
namespace Boltwick::Tuning {
class DataCarTuning;
class DataTuning;
}  // namespace Boltwick::Tuning

namespace Boltwick::Save {

// The car chosen for racing, taken when it is chosen; empty: no instance, no car.
struct ChoosedCarTuple {
    std::int32_t InstanceId = 0;
    std::shared_ptr<Boltwick::Garage::ICar> Car;
    Engine::Color Color{0, 0, 0, 0};
    Backend::DataModel::DriveType DriveType = Backend::DataModel::DriveType::None;
};

class LocalStorage {
public:
    // The save record; null until SaveLoadSystem has loaded it (every save-load system does
    // nothing without it).
    static std::shared_ptr<Boltwick::Save::GameData>& GameData();
    static std::shared_ptr<Boltwick::Game::ITrack>& ChoosedTrack();
    static ChoosedCarTuple& ChoosedCarInfo();
    static std::shared_ptr<Boltwick::Tuning::DataCarTuning>& DataCarTuning();
    static std::shared_ptr<Boltwick::Tuning::DataTuning>& DataTuning();
    static bool& IsTuningSynced();

    // The account changed (logout, login, registration): the choices and tuning data go back to
    // empty, IsTuningSynced to false, and GameData becomes a new record, which the next save
    // writes over the file.
    static void Reset();
};

}  // namespace Boltwick::Save
