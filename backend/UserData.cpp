/*
 * Reads the player's possessions and sends changes to one car. The readers share Load, which
 * awaits a GET and yields a wire record; each then converts the plain integers to the game's id
 * types and keeps the answer's order. Changes go through ChangeUserCar, whose body is full JSON
 * with the unset members cut out as text, so that a change of paint or drive type does not carry
 * the other.
 */
#include "backend/UserData.h"

#include <string_view>
#include <utility>

#include "backend/datamodel/Array.h"
#include "backend/datamodel/GameVideo.h"
#include "backend/datamodel/Wire.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

namespace DM = DataModel;
using HTTP::HTTPv2;

namespace {

constexpr std::string_view Route = "api/userdata/";

// Every occurrence, left to right, without looking again at what was already passed.
void RemoveAll(std::string& text, std::string_view what) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // The search goes on behind each match in the original text, so pieces that only meet after a
    // removal stay: taking "ab" out of "aabb" leaves "ab". An empty what would never advance, so
    // callers must pass some text.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    text = std::move(out);
}

}  // namespace

// The route end is taken by value so that the coroutine owns it while it runs; "cars/" becomes
// "api/userdata/cars/". A template defined here can serve only this source file.
template <class T>
Engine::Task<T> UserData::Load(std::string routeEnd) {
    co_return co_await HTTPv2::GET<T>(std::string(Route) + routeEnd);
}

Engine::Task<std::vector<UserData::OwnedCar>> UserData::FetchUserCars() {
    const auto answer = co_await Load<DM::Array<DM::User::Car>>("cars/");
    std::vector<OwnedCar> cars;
    cars.reserve(answer.array.size());
    for (const auto& car : answer.array) {
        // Each car gets its own list of parts, which is moved into the car's entry once filled.
        // The casts do not check the numbers against a catalogue.
        std::vector<Garage::InstalledPart> parts;
        parts.reserve(car.parts.size());
        for (const auto& part : car.parts)
            parts.emplace_back(static_cast<Tuning::TuningId>(part.part), part.id);
        cars.emplace_back(static_cast<Garage::CarId>(car.car), car.id, car.data.paint_color,
                          car.data.drive_type, std::move(parts));
    }
    co_return cars;
}

Engine::Task<std::vector<UserData::OwnedPart>> UserData::LoadUserParts() {
    const auto answer = co_await Load<DM::Array<DM::User::Part>>("parts/");
    std::vector<OwnedPart> parts;
    parts.reserve(answer.array.size());
    for (const auto& part : answer.array)
        parts.emplace_back(static_cast<Tuning::TuningId>(part.part), part.id);
    co_return parts;
}

Engine::Task<UserData::OwnedGarage> UserData::LoadUserGarage() {
    // The one reader that expects a single record and not a list, so it needs no Array around the
    // type.
    const auto garage = co_await Load<DM::User::Garage>("garage/");
    co_return OwnedGarage{static_cast<Garage::GarageId>(garage.garage), garage.id};
}

Engine::Task<std::vector<UserData::HiredEmployer>> UserData::LoadUserEmployers() {
    const auto answer = co_await Load<DM::Array<DM::User::Employer>>("employers/");
    std::vector<HiredEmployer> employers;
    employers.reserve(answer.array.size());
    for (const auto& hire : answer.array)
        employers.emplace_back(static_cast<Career::EmployerId>(hire.employer), hire.id);
    co_return employers;
}

Engine::Task<std::vector<UserData::OwnedEquipment>> UserData::LoadUserEquipments() {
    const auto answer = co_await Load<DM::Array<DM::User::Equipment>>("equipments/");
    std::vector<OwnedEquipment> equipments;
    equipments.reserve(answer.array.size());
    for (const auto& item : answer.array)
        equipments.emplace_back(static_cast<Garage::GarageEquipmentId>(item.equipment), item.id);
    co_return equipments;
}

// Videos carry a single id, so this list holds bare ids and not tuples.
Engine::Task<std::vector<ContentMaking::GameVideoId>> UserData::FetchUserGameVideos() {
    const auto answer = co_await Load<DM::Array<DM::GameVideo::GameVideo>>("videos/");
    std::vector<ContentMaking::GameVideoId> videos;
    videos.reserve(answer.array.size());
    for (const auto& video : answer.array)
        videos.push_back(static_cast<ContentMaking::GameVideoId>(video.id));
    co_return videos;
}

std::string UserData::ChangeUserCarBody(std::int32_t instanceId, const DM::User::Car::Data& data) {
    DM::User::Car record;
    record.id = instanceId;
    record.car = 0;
    record.data = data;
    std::string text = DM::ToJson(record);
    // The order of the two removals matters. With drive type 0 the first one also takes the comma
    // behind the paint, so the second no longer matches and the paint stays, even if it is all
    // zero. With an all-zero paint and drive type 2 the first finds nothing and the second leaves
    // "drive_type":2 alone in data. Both patterns depend on the exact text of ToJson: its spacing,
    // its "0.0" and paint written before drive type.
    RemoveAll(text, R"(,"drive_type":0)");
    RemoveAll(text, R"("paint_color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0},)");
    return text;
}

Engine::Task<void> UserData::ChangeUserCar(std::int32_t instanceId, DM::User::Car::Data data) {
    co_await HTTPv2::PATCH<DM::Void>("api/userdata/car/", ChangeUserCarBody(instanceId, data));
}

Engine::Task<void> UserData::ChangeUserCarDriveType(std::int32_t instanceId, Garage::DriveType driveType) {
    // ZeroColor marks the paint as unset, so it is cut from the body. The data is passed by value,
    // so the detached coroutine holds its own copy after this method returns.
    ChangeUserCar(instanceId, DM::User::Car::Data{DM::ZeroColor, driveType}).Forget();
    return Engine::Task<void>::Completed();
}

Engine::Task<void> UserData::ChangeUserCarPaintColor(std::int32_t instanceId, Engine::Color paintColor) {
    // None plays the same part here for the drive type.
    ChangeUserCar(instanceId, DM::User::Car::Data{paintColor, Garage::DriveType::None}).Forget();
    return Engine::Task<void>::Completed();
}

}  // namespace Boltwick::Backend
