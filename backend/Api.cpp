/*
 * Forwards each game-side call to one backend service and decides how long the caller waits for
 * it. Catalogue reads pass a lazy member of Data through Await, while player data, purchases,
 * counter reads and race results hand back the service's own task. Changes mostly go through
 * Start, so awaiting one of them does not wait for its effect on the backend; PublishVideo and
 * SaveGhost do the same by hand. Typed ids become plain integers through IdOf just before they are
 * sent.
 */
#include "backend/Api.h"

#include <utility>

#include "backend/Auth.h"
#include "backend/Ghosts.h"
#include "backend/Profile.h"
#include "backend/Purchase.h"
#include "backend/Tunes.h"

namespace Boltwick::Backend {

namespace DM = DataModel;

namespace {

// A starting operation: the service's request runs on by itself, its failure only logged.
Engine::Task<void> Start(const Engine::Task<void>& request) {
    request.Forget();
    return Engine::Task<void>::Completed();
}

// A copy of the member shares its one run.
template <class T>
Engine::Task<T> Await(Engine::LazyTask<T> member) {
    // The member is a by-value parameter and so lives in this coroutine's frame. The reference
    // that Data::cars() and the others return therefore need not last until the task ends.
    co_return co_await member;
}

template <class E>
std::int32_t IdOf(E id) {
    // The cast is explicit because a scoped enum does not convert to an integer by itself.
    return static_cast<std::int32_t>(id);
}

}  // namespace

// ---- catalogue ----

Engine::Task<Api::Array<Garage::Car>> Api::GetCarsAsync() {
    // Cars, the balance and the game videos need just the downloaded record. The other catalogue
    // getters also wait for the sprite library, so they stay pending until a Core has registered
    // one.
    return Await(Data::cars());
}

Engine::Task<Api::Array<Garage::Garage>> Api::GetGaragesAsync() {
    return Await(Data::garages());
}

Engine::Task<Api::Array<Garage::GarageEquipment>> Api::GetEquipmentsAsync() {
    return Await(Data::equipments());
}

Engine::Task<Api::Array<Tuning::ITuning>> Api::GetPartsAsync() {
    // The array and its objects are shared and not const: a caller that alters a part alters it
    // for the other callers too.
    return Await(Data::parts());
}

Engine::Task<Api::Array<Tuning::TuningContainer>> Api::GetTuningContainersAsync() {
    return Await(Data::tuningContainers());
}

Engine::Task<Api::Array<Tuning::ITuningStep>> Api::GetAllTuningSteps() {
    // Fails whenever the parts or the tuning containers fail to convert, because the steps wait
    // for both.
    return Await(Data::steps());
}

Engine::Task<Api::Array<Career::Employer>> Api::GetEmployersAsync() {
    return Await(Data::employers());
}

Engine::Task<Api::Array<ContentMaking::GameVideo>> Api::GetGameVideosAsync() {
    return Await(Data::gameVideos());
}

Engine::Task<DM::Balance> Api::GetBalanceAsync() {
    return Await(Data::balance());
}

// ---- player data ----

Engine::Task<std::vector<UserData::OwnedCar>> Api::GetUserCarsAsync() {
    return UserData::FetchUserCars();
}

Engine::Task<std::vector<UserData::OwnedPart>> Api::GetUserPartsAsync() {
    return UserData::LoadUserParts();
}

Engine::Task<UserData::OwnedGarage> Api::GetUserGarageAsync() {
    return UserData::LoadUserGarage();
}

Engine::Task<std::vector<UserData::HiredEmployer>> Api::GetUserEmployersAsync() {
    return UserData::LoadUserEmployers();
}

Engine::Task<std::vector<UserData::OwnedEquipment>> Api::GetUserEquipmentsAsync() {
    return UserData::LoadUserEquipments();
}

Engine::Task<std::vector<ContentMaking::GameVideoId>> Api::GetUserGameVideosAsync() {
    return UserData::FetchUserGameVideos();
}

Engine::Task<void> Api::ChangeUserCarDriveType(std::int32_t instanceId, Garage::DriveType driveType) {
    // The number names one owned car, not a catalogue CarId; two owned cars of the same model have
    // different ones.
    return Start(UserData::ChangeUserCarDriveType(instanceId, driveType));
}

Engine::Task<void> Api::ChangeUserCarPaintColor(std::int32_t instanceId, Engine::Color paintColor) {
    return Start(UserData::ChangeUserCarPaintColor(instanceId, paintColor));
}

// ---- purchases and removals ----

Engine::Task<std::int32_t> Api::PurchaseCarAsync(Garage::CarId carId) {
    // The key tells the service which kind of thing is bought. After IdOf the ids are all plain
    // integers, so the compiler cannot notice a key paired with the wrong id type.
    return Purchase::PurchaseAsync("car_id", IdOf(carId));
}

Engine::Task<std::int32_t> Api::PurchaseGarageAsync(Garage::GarageId garageId) {
    return Purchase::PurchaseAsync("garage_id", IdOf(garageId));
}

Engine::Task<std::int32_t> Api::PurchaseEquipmentAsync(Garage::GarageEquipmentId equipmentId) {
    return Purchase::PurchaseAsync("equipment_id", IdOf(equipmentId));
}

Engine::Task<std::int32_t> Api::PurchaseEmployerAsync(Career::EmployerId employerId) {
    return Purchase::PurchaseAsync("employer_id", IdOf(employerId));
}

Engine::Task<std::int32_t> Api::PurchaseTuningAsync(Tuning::TuningId tuningId) {
    return Purchase::PurchaseAsync("part_id", IdOf(tuningId));
}

Engine::Task<void> Api::PublishVideo(ContentMaking::GameVideoId videoId) {
    // A published video is recorded as its purchase; the new instance id is not wanted.
    Purchase::PurchaseAsync("video_id", IdOf(videoId)).Forget();
    // Start cannot be used here: it takes a Task<void>, and the purchase yields an integer.
    return Engine::Task<void>::Completed();
}

Engine::Task<void> Api::SellCarAsync(std::int32_t instanceId) {
    // Removal names the kind by the bare word, "car", where the purchase key is "car_id".
    return Start(Purchase::Delete("car", instanceId));
}

Engine::Task<void> Api::DeletePartAsync(std::int32_t instanceId) {
    return Start(Purchase::Delete("part", instanceId));
}

// ---- mounts ----

Engine::Task<void> Api::MountTuningAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId) {
    // Both arguments are plain integers and the car comes first; swapping them would still
    // compile.
    return Start(Tunes::MountAsync(carInstanceId, tuningInstanceId));
}

Engine::Task<void> Api::EjectTuningAsync(std::int32_t carInstanceId, std::int32_t tuningInstanceId) {
    return Start(Tunes::EjectAsync(carInstanceId, tuningInstanceId));
}

// ---- profile counters ----

Engine::Task<std::int32_t> Api::GetSoftMoneyAsync() {
    // The type is spelled out because it cannot be deduced from the key. The key must stay the
    // same as in the matching setter.
    return Profile::Get<std::int32_t>("soft_money");
}

Engine::Task<void> Api::SetSoftMoneyAsync(std::int32_t value) {
    return Start(Profile::UpdateProfile("soft_money", value));
}

Engine::Task<std::int32_t> Api::GetHardMoneyAsync() {
    return Profile::Get<std::int32_t>("hard_money");
}

Engine::Task<void> Api::SetHardMoneyAsync(std::int32_t value) {
    return Start(Profile::UpdateProfile("hard_money", value));
}

Engine::Task<std::int32_t> Api::GetLevelAsync() {
    return Profile::Get<std::int32_t>("level");
}

Engine::Task<void> Api::SetLevelAsync(std::int32_t value) {
    return Start(Profile::UpdateProfile("level", value));
}

Engine::Task<std::int32_t> Api::GetExpAsync() {
    return Profile::Get<std::int32_t>("exp");
}

Engine::Task<void> Api::SetExpAsync(std::int32_t value) {
    return Start(Profile::UpdateProfile("exp", value));
}

Engine::Task<void> Api::SetExpMinRangeAsync(std::int32_t value) {
    // The lower and upper bounds travel as separate requests, so one may succeed while the other
    // fails.
    return Start(Profile::UpdateProfile("exp_min_range", value));
}

Engine::Task<void> Api::SetExpMaxRangeAsync(std::int32_t value) {
    return Start(Profile::UpdateProfile("exp_max_range", value));
}

Engine::Task<std::int32_t> Api::GetWinRacesAsync() {
    return Profile::Get<std::int32_t>("win_races");
}

Engine::Task<void> Api::SetWinRacesAsync(std::int32_t value) {
    return Start(Profile::UpdateProfile("win_races", value));
}

Engine::Task<void> Api::MenuBatchProfileUpdate(DM::Profile::MenuUpdate update) {
    // This overload takes the whole update record, so several counters go out through one call.
    return Start(Profile::UpdateProfile(update));
}

// ---- races and leaderboards ----

Engine::Task<std::vector<DM::Ghost>> Api::GetGhostsAsync(Location location, Mode mode, std::int32_t track_num) {
    return Ghosts::Get(location, mode, track_num);
}

void Api::SaveGhost(Location location, Mode mode, std::int32_t carInstanceId, std::int32_t score, std::string data,
                    std::int32_t track) {
    // The track moves from last place to third here. It, the car instance id and the score are all
    // integers, so a wrong order would compile. The trajectory text is moved, not copied.
    Ghosts::Save(location, mode, track, carInstanceId, score, std::move(data)).Forget();
}

Engine::Task<std::vector<Leaderboards::Entry>> Api::GetLeaderboardEntriesAsync(Location location, Mode mode,
                                                                                bool allTime, std::int32_t track_num) {
    return Leaderboards::GetLeaderboardEntries(location, mode, allTime, track_num);
}

Engine::Task<Leaderboards::Bests> Api::GetBestUserResults() {
    return Leaderboards::GetBests();
}

// ---- account ----

Engine::Task<bool> Api::GetRegistrationState() {
    // With no stored account, this stays pending until a login, registration or re-signup sets the
    // flag.
    return Auth::GetRegistrationState();
}

}  // namespace Boltwick::Backend
