#pragma once
// The catalogue loader: the game catalogue downloaded once per run from "api/data/" and turned
// into the game's own objects (cars, tuning items, containers and steps, garages, employees,
// equipment, game videos with their conditions, the balance constants).
//
// Every member is a lazily started shared task: nothing is converted until somebody first awaits
// it, it runs once, and every await (however many, however late) gets the very same array object
// or the same failure. Nothing is ever downloaded or converted again in the engine context, so
// the objects keep whatever state callers leave on them across a logout and a new login, and a
// failure stays for the run. The one exception: a download ended because the account's token
// changed under it is sent again under the new token.
//
// The conversions that need icons (parts, garages, employees, equipment, containers, steps) also
// wait for the sprite library of Core::Instance(); without one they never finish. The library
// found is kept, so the icons stay usable after the scene that registered it ends.
//
// Main thread only. The state lives for the engine context.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/datamodel/Data.h"
#include "career/model/Employer.h"
#include "career/model/GameVideo.h"
#include "engine/tasks/LazyTask.h"
#include "engine/tasks/Task.h"
#include "garage/model/Car.h"
#include "garage/model/Garage.h"
#include "garage/model/GarageEquipment.h"
#include "tuning/model/ITuning.h"
#include "tuning/model/ITuningStep.h"
#include "tuning/model/TuningContainer.h"
#include "tutorial/model/Conditions.h"

namespace Boltwick::Backend {

// A value outside the ones a conversion knows, such as an unknown class_name.
class ArgumentOutOfRangeException : public std::out_of_range {
public:
    // No parameter name, the standard text.
    ArgumentOutOfRangeException();
    ArgumentOutOfRangeException(std::string paramName, const std::string& message);

    // Empty when the error names none.
    const std::string& ParamName() const { return paramName_; }

private:
    std::string paramName_;
};

class Data {
public:
    // One shared array of shared catalogue objects.
    template <class T>
    using Array = std::shared_ptr<std::vector<std::shared_ptr<T>>>;

    // The start-up hook: starts the download (awaits the catalogue record and drops it), without
    // waiting. A failure reaches the log through the unobserved-failure handler, once.
    static void Initialize();

    // The members, in the order they are made. Awaiting one starts its operation if needed.
    static const Engine::LazyTask<Array<Garage::Car>>& cars();
    static const Engine::LazyTask<Array<Tuning::ITuning>>& parts();
    static const Engine::LazyTask<Array<Garage::Garage>>& garages();
    // The containers of the typed tuning groups (type None is left out).
    static const Engine::LazyTask<Array<Tuning::TuningContainer>>& tuningContainers();
    static const Engine::LazyTask<Array<Career::Employer>>& employers();
    static const Engine::LazyTask<Array<Garage::GarageEquipment>>& equipments();
    static const Engine::LazyTask<Backend::DataModel::Balance>& balance();
    // Every step: those of tuningContainers (the same objects), then those of the per-car
    // containers of type None, which no container list holds.
    static const Engine::LazyTask<Array<Tuning::ITuningStep>>& steps();
    static const Engine::LazyTask<Array<ContentMaking::GameVideo>>& gameVideos();

    // The containers of type None (noneTypeOnly) or of every other type, converted afresh by
    // every call; their items are the objects of parts().
    static Engine::Task<Array<Tuning::TuningContainer>> GetTuningContainers(bool noneTypeOnly = false);

private:
    class Brand;
    struct State;
    static State& S();

    static Engine::Task<std::shared_ptr<const Backend::DataModel::Data>> Load();
    static Engine::Task<Array<Garage::Car>> GetCars();
    static Engine::Task<Array<Tuning::ITuning>> GetParts();
    static Engine::Task<Array<Garage::Garage>> GetGarages();
    static Engine::Task<Array<Career::Employer>> GetEmployers();
    static Engine::Task<Array<Garage::GarageEquipment>> GetEquipments();
    static Engine::Task<Backend::DataModel::Balance> GetBalance();
    static Engine::Task<Array<Tuning::ITuningStep>> GetSteps();
    static Engine::Task<Array<ContentMaking::GameVideo>> GetGameVideos();
    static Engine::Task<void> AwaitData();
};

}  // namespace Boltwick::Backend
