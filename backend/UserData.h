#pragma once
// What the signed-in player owns, read from the routes under "api/userdata/" as tuples of a
// catalogue id and an instance id (catalogue id first), and the changes of one owned car's paint
// or drive type. The backend knows the player from the token the HTTP client sends.
//
// Nothing is cached: every read sends a new request and completes with the converted answer, in
// answer order, or fails with the request's failure (ApiException for a refusal, the reading
// error for an answer of the wrong shape); no partial result. The two change wrappers return at
// once and send their request in the background, so a refused change reaches no caller. Main
// thread only.
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "backend/datamodel/User.h"
#include "career/model/Employer.h"
#include "career/model/GameVideo.h"
#include "engine/base/Math.h"
#include "engine/tasks/Task.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageIds.h"
#include "tuning/model/TuningIds.h"

namespace Boltwick::Backend {

class UserData {
public:
    // (TuningId, instance id)
    using OwnedPart = std::tuple<Tuning::TuningId, std::int32_t>;
    // (CarId, instance id, paint, drive type, the installed parts)
    using OwnedCar = Garage::CarConfig;
    // (GarageId, instance id)
    using OwnedGarage = std::tuple<Garage::GarageId, std::int32_t>;
    // (EmployerId, instance id)
    using HiredEmployer = std::tuple<Career::EmployerId, std::int32_t>;
    // (GarageEquipmentId, instance id)
    using OwnedEquipment = std::tuple<Garage::GarageEquipmentId, std::int32_t>;

    static Engine::Task<std::vector<OwnedCar>> FetchUserCars();
    static Engine::Task<std::vector<OwnedPart>> LoadUserParts();
    static Engine::Task<OwnedGarage> LoadUserGarage();
    static Engine::Task<std::vector<HiredEmployer>> LoadUserEmployers();
    static Engine::Task<std::vector<OwnedEquipment>> LoadUserEquipments();
    static Engine::Task<std::vector<ContentMaking::GameVideoId>> FetchUserGameVideos();

    // PATCH "api/userdata/car/" with ChangeUserCarBody; completes when the request does and fails
    // with its failure.
    static Engine::Task<void> ChangeUserCar(std::int32_t instanceId, DataModel::User::Car::Data data);
    // Sends only the drive type (with None, an all-zero paint instead); complete at once.
    static Engine::Task<void> ChangeUserCarDriveType(std::int32_t instanceId, Garage::DriveType driveType);
    // Sends only the paint, even an all-zero one; complete at once.
    static Engine::Task<void> ChangeUserCarPaintColor(std::int32_t instanceId, Engine::Color paintColor);

    // The change body: the record {id, car 0, no parts, data} as the wire writes it, less every
    // ',"drive_type":0', then less every all-zero paint member followed by a comma.
    static std::string ChangeUserCarBody(std::int32_t instanceId, const DataModel::User::Car::Data& data);

private:
    template <class T>
    static Engine::Task<T> Load(std::string routeEnd);
};

}  // namespace Boltwick::Backend
