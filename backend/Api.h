#pragma once
// Api: the one door through which the game's systems reach the backend. No state of its own;
// each operation hands the call to one backend service.
//  - catalogue, player data, purchases, profile counters, races and leaderboards, account
//
// Two kinds of operation:
//  - waiting: the task ends with the service's result, or fails with its error (ApiException for
//    a refusal, the reading error for an answer of the wrong shape, a conversion error);
//  - starting: the request is started and the task returned is already complete, before the
//    request has even gone out; its answer reaches nobody and a failure is only logged.
// Network trouble never fails an operation: waiting ones wait while the client retries. Main
// thread only; every task ends on the main loop.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/Data.h"
#include "backend/Leaderboards.h"
#include "backend/UserData.h"
#include "backend/datamodel/Data.h"
#include "backend/datamodel/Enums.h"
#include "backend/datamodel/Ghost.h"
#include "backend/datamodel/Profile.h"
#include "career/model/Employer.h"
#include "career/model/GameVideo.h"
#include "engine/base/Math.h"
#include "engine/tasks/Task.h"
#include "garage/model/Car.h"
#include "garage/model/Garage.h"
#include "garage/model/GarageEquipment.h"
#include "garage/model/GarageIds.h"
#include "tuning/model/ITuning.h"
#include "tuning/model/ITuningStep.h"
#include "tuning/model/TuningContainer.h"
#include "tuning/model/TuningIds.h"

namespace Boltwick::Backend {

class Api {
public:
    template <class T>
    using Array = Data::Array<T>;
    using Location = DataModel::Location;
    using Mode = DataModel::Mode;

    // ---- catalogue (wait): the one download of the run; every call gets the same array ----
    static Engine::Task<Array<Garage::Car>> GetCarsAsync();
    static Engine::Task<Array<Garage::Garage>> GetGaragesAsync();
    static Engine::Task<Array<Garage::GarageEquipment>> GetEquipmentsAsync();
    static Engine::Task<Array<Tuning::ITuning>> GetPartsAsync();
    static Engine::Task<Array<Tuning::TuningContainer>> GetTuningContainersAsync();
    static Engine::Task<Array<Tuning::ITuningStep>> GetAllTuningSteps();
    static Engine::Task<Array<Career::Employer>> GetEmployersAsync();
    static Engine::Task<Array<ContentMaking::GameVideo>> GetGameVideosAsync();
    // The record itself, not converted.
    static Engine::Task<DataModel::Balance> GetBalanceAsync();

    // ---- player data (wait): one fresh request each ----
    static Engine::Task<std::vector<UserData::OwnedCar>> GetUserCarsAsync();
    static Engine::Task<std::vector<UserData::OwnedPart>> GetUserPartsAsync();
    static Engine::Task<UserData::OwnedGarage> GetUserGarageAsync();
    static Engine::Task<std::vector<UserData::HiredEmployer>> GetUserEmployersAsync();
    static Engine::Task<std::vector<UserData::OwnedEquipment>> GetUserEquipmentsAsync();
    static Engine::Task<std::vector<ContentMaking::GameVideoId>> GetUserGameVideosAsync();

    // ---- changes of an owned car (start) ----
    static Engine::Task<void> ChangeUserCarDriveType(std::int32_t instanceId, Garage::DriveType driveType);
    static Engine::Task<void> ChangeUserCarPaintColor(std::int32_t instanceId, Engine::Color paintColor);

    // ---- purchases for game money (wait: the new thing's instance id) and removals (start) ----
    static Engine::Task<std::int32_t> PurchaseCarAsync(Garage::CarId carId);
    static Engine::Task<std::int32_t> PurchaseGarageAsync(Garage::GarageId garageId);
    static Engine::Task<std::int32_t> PurchaseEquipmentAsync(Garage::GarageEquipmentId equipmentId);
    static Engine::Task<std::int32_t> PurchaseEmployerAsync(Career::EmployerId employerId);
    static Engine::Task<std::int32_t> PurchaseTuningAsync(Tuning::TuningId tuningId);
    static Engine::Task<void> PublishVideo(ContentMaking::GameVideoId videoId);
    static Engine::Task<void> SellCarAsync(std::int32_t instanceId);
    static Engine::Task<void> DeletePartAsync(std::int32_t instanceId);

    // ---- mounting parts on cars (start) ----
    static Engine::Task<void> MountTuningAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId);
    static Engine::Task<void> EjectTuningAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId);

    // ---- profile counters: getters wait for the decimal answer, setters start ----
    static Engine::Task<std::int32_t> GetSoftMoneyAsync();
    static Engine::Task<void> SetSoftMoneyAsync(std::int32_t value);
    static Engine::Task<std::int32_t> GetHardMoneyAsync();
    static Engine::Task<void> SetHardMoneyAsync(std::int32_t value);
    static Engine::Task<std::int32_t> GetLevelAsync();
    static Engine::Task<void> SetLevelAsync(std::int32_t value);
    static Engine::Task<std::int32_t> GetExpAsync();
    static Engine::Task<void> SetExpAsync(std::int32_t value);
    static Engine::Task<void> SetExpMinRangeAsync(std::int32_t value);
    static Engine::Task<void> SetExpMaxRangeAsync(std::int32_t value);
    static Engine::Task<std::int32_t> GetWinRacesAsync();
    static Engine::Task<void> SetWinRacesAsync(std::int32_t value);
    static Engine::Task<void> MenuBatchProfileUpdate(DataModel::Profile::MenuUpdate update);

    // ---- races and leaderboards ----
    // (wait) Other players' runs of the track, data holding each unpacked trajectory.
    static Engine::Task<std::vector<DataModel::Ghost>> GetGhostsAsync(Location location, Mode mode,
                                                                      std::int32_t track_num);
    // (start, no task) Uploads the run of track `track`; a failure is only logged.
    static void SaveGhost(Location location, Mode mode, std::int32_t carInstanceId, std::int32_t score,
                          std::string data, std::int32_t track);
    // (wait) (user name, value, car name) rows.
    static Engine::Task<std::vector<Leaderboards::Entry>> GetLeaderboardEntriesAsync(Location location, Mode mode,
                                                                                     bool allTime,
                                                                                     std::int32_t track_num);
    // (wait) (location, mode, track) -> the player's best.
    static Engine::Task<Leaderboards::Bests> GetBestUserResults();

    // ---- account (wait) ----
    // True only when this run's account was made by a registration.
    static Engine::Task<bool> GetRegistrationState();
};

}  // namespace Boltwick::Backend
