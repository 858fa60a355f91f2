// Player data: the six reads as tuples in answer order against the real backend after purchases,
// a mount and car changes; the change bodies byte for byte; refusals and unreadable answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ApiTestSupport.h"
#include "backend/Purchase.h"
#include "backend/UserData.h"
#include "backend/datamodel/DataModel.h"
#include "engine/base/Json.h"

namespace Boltwick::Backend::Testing {
namespace {

using Garage::DriveType;
using Tuning::TuningId;

// ---- over a scripted transport ----

class PlayerData : public ScriptedBackend {};

// The change is kept as a function so that its request goes out when the loop calls it, one case
// at a time, and not while the table is built.
struct BodyCase {
    const char* what;
    std::function<Engine::Task<void>()> change;
    std::string body;
};

// Compares whole texts, so member order and number form count too. Together the cases fix one rule
// for data: drive_type is left out when it is None, and an all-zero paint_color is left out only
// when a drive type follows it. With None and a zero paint, the paint therefore stays.
TEST_F(PlayerData, ChangeBodiesAreTheBytesOfTheRemovalAlgorithm) {
    using Data = DM::User::Car::Data;
    const Engine::Color half{0.5f, 0.25f, 0.0f, 1.0f};
    // Alpha is zero as well. That is what sets it apart from opaque black, which counts as a real
    // paint further down.
    const Engine::Color zero{0.0f, 0.0f, 0.0f, 0.0f};
    const BodyCase cases[] = {
        {"drive type only", [] { return UserData::ChangeUserCarDriveType(12, DriveType::FourWheel); },
         R"({"id":12,"car":0,"parts":[],"data":{"drive_type":3}})"},
        {"paint only", [=] { return UserData::ChangeUserCarPaintColor(12, half); },
         R"({"id":12,"car":0,"parts":[],"data":{"paint_color":{"r":0.5,"g":0.25,"b":0.0,"a":1.0}}})"},
        {"an all-zero paint is still sent", [=] { return UserData::ChangeUserCarPaintColor(12, zero); },
         R"({"id":12,"car":0,"parts":[],"data":{"paint_color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0}}})"},
        {"drive type None sends the all-zero paint",
         [] { return UserData::ChangeUserCarDriveType(7, DriveType::None); },
         R"({"id":7,"car":0,"parts":[],"data":{"paint_color":{"r":0.0,"g":0.0,"b":0.0,"a":0.0}}})"},
        {"both members",
         [] {
             // Neither member is empty here, so both are written, paint before drive type.
             return UserData::ChangeUserCar(3, Data{{1.0f, 0.5f, 0.0f, 1.0f}, DriveType::FrontWheel});
         },
         R"({"id":3,"car":0,"parts":[],"data":{"paint_color":{"r":1.0,"g":0.5,"b":0.0,"a":1.0},"drive_type":1}})"},
        {"a zero paint before a drive type goes",
         [=] {
             // Gives the same form of body as a change of the drive type alone: the zero paint is
             // dropped because drive type 2 follows it.
             return UserData::ChangeUserCar(12, Data{zero, DriveType::RearWheel});
         },
         R"({"id":12,"car":0,"parts":[],"data":{"drive_type":2}})"},
        {"opaque black is no zero paint",
         [] {
             // Alpha 1 is enough to keep the paint. The negative id shows that ids are written as
             // given, without a range check.
             return UserData::ChangeUserCarPaintColor(-3, {0.0f, 0.0f, 0.0f, 1.0f});
         },
         R"({"id":-3,"car":0,"parts":[],"data":{"paint_color":{"r":0.0,"g":0.0,"b":0.0,"a":1.0}}})"},
        {"a drive type no value names",
         [] { return UserData::ChangeUserCarDriveType(40, static_cast<DriveType>(10)); },
         R"({"id":40,"car":0,"parts":[],"data":{"drive_type":10}})"},
        {"catalogue paint",
         [] {
             // None of the first three channels is an exact binary fraction, so this case shows
             // that floats are written in their short form, 0.72 and not a longer expansion.
             return UserData::ChangeUserCarPaintColor(1, {0.72f, 0.12f, 0.1f, 1.0f});
         },
         R"({"id":1,"car":0,"parts":[],"data":{"paint_color":{"r":0.72,"g":0.12,"b":0.1,"a":1.0}}})"},
    };
    // One reply set for the route serves all the cases.
    Answer("api/userdata/car/", R"({})");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Old transfers are dropped so that the single one found below belongs to this case.
        transport->ClearTransfers();
        auto task = c.change();
        ASSERT_TRUE(Finish(task));
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        // A finished task does not mean a finished request: the paint and drive type changes
        // complete before theirs goes out. Waiting for the transport as well keeps the next lines
        // from reading a transfer that is not there yet.
        ASSERT_TRUE(loop.RunUntil(
            [&] { return transport->Transfers().size() == 1 && transport->InFlight() == 0; }, 60));
        const auto& sent = transport->Transfers()[0];
        EXPECT_EQ(sent.Verb, Engine::WebVerb::Patch);
        EXPECT_EQ(sent.Url, std::string(Base) + "api/userdata/car/");
        // Checked before the body is dereferenced on the next line.
        ASSERT_TRUE(sent.Upload);
        EXPECT_EQ(*sent.Upload, c.body);
    }
    // The same rule asked of the body builder directly, without a request: None is dropped and the
    // paint stays.
    EXPECT_EQ(UserData::ChangeUserCarBody(12, Data{half, DriveType::None}),
              R"({"id":12,"car":0,"parts":[],"data":{"paint_color":{"r":0.5,"g":0.25,"b":0.0,"a":1.0}}})");
}

TEST_F(PlayerData, ARefusedChangeReachesOnlyWhoAwaitsTheRequest) {
    // The refusal applies to the route, so all three changes below receive it.
    Answer("api/userdata/car/", Reply::Answer(400, R"({"id":["You have no car with the id 12."]})"));
    auto paint = UserData::ChangeUserCarPaintColor(12, {0.5f, 0.25f, 0.0f, 1.0f});
    auto drive = UserData::ChangeUserCarDriveType(12, DriveType::RearWheel);
    // No frame has been run since the two calls, so these tasks were complete when they were
    // returned.
    EXPECT_TRUE(paint.IsCompletedSuccessfully()) << "complete before the request goes out";
    EXPECT_TRUE(drive.IsCompletedSuccessfully());
    // Unlike the two calls above, this one hands back a task that follows the request, so the
    // refusal shows up in it.
    auto awaited = UserData::ChangeUserCar(12, DM::User::Car::Data{{1, 1, 1, 1}, DriveType::FourWheel});
    ASSERT_TRUE(Finish(awaited));
    const auto error = FailureAs<HTTP::ApiException>(awaited);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 400);
    // Once all three requests have been answered with 400, the first two tasks are looked at
    // again: a late refusal does not change them.
    ASSERT_TRUE(loop.RunUntil([&] { return Sent().size() == 3 && transport->InFlight() == 0; }, 60));
    EXPECT_TRUE(paint.IsCompletedSuccessfully());
    EXPECT_TRUE(drive.IsCompletedSuccessfully());
}

// The records are arranged to expose mix-ups: car 12 stands before car 5 and employer 9 before
// employer 8, so sorting by id would fail, and instance ids differ from catalogue ids.
TEST_F(PlayerData, ReadsConvertEveryRecordInAnswerOrder) {
    Answer(
        "api/userdata/cars/",
        R"([{"id":12,"car":3,"parts":[{"id":40,"part":46},{"id":41,"part":10}],)"
        R"("data":{"paint_color":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},"drive_type":2}},)"
        R"({"id":5,"car":1,"parts":[],"data":{"paint_color":{"r":0.5,"g":0.5,"b":0.5,"a":1.0},"drive_type":0}}])");
    Answer("api/userdata/parts/", "[]");
    Answer("api/userdata/garage/", R"({"id":2,"garage":1})");
    Answer("api/userdata/employers/", R"([{"id":9,"user":77,"employer":4},{"id":8,"user":77,"employer":1}])");
    Answer("api/userdata/equipments/",
           R"([{"id":3,"user":77,"equipment":12},{"id":4,"user":77,"equipment":1}])");
    // The second record has no name, yet both are read: the result is built from the id.
    Answer("api/userdata/videos/", R"([{"id":7,"name":"game_video_7"},{"id":2}])");

    // All six reads are started before the first is waited for, so each must keep to its own
    // route's answer.
    auto cars = UserData::FetchUserCars();
    auto parts = UserData::LoadUserParts();
    auto garage = UserData::LoadUserGarage();
    auto employers = UserData::LoadUserEmployers();
    auto equipments = UserData::LoadUserEquipments();
    auto videos = UserData::FetchUserGameVideos();
    ASSERT_TRUE(Finish(cars) && Finish(parts) && Finish(garage) && Finish(employers) && Finish(equipments) &&
                Finish(videos));

    const auto owned = cars.Result();
    ASSERT_EQ(owned.size(), 2u);
    // The tuple puts the catalogue car first and the owned instance second, the reverse of the
    // record's id and car.
    const auto& [carId, instance, paint, drive, installed] = owned[0];
    EXPECT_EQ(carId, Garage::CarId::RookR6_modified);
    EXPECT_EQ(instance, 12);
    EXPECT_EQ(paint, (Engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(drive, DriveType::RearWheel);
    // Installed parts are turned round in the same way: {"id":40,"part":46} becomes the tuning id
    // for 46 followed by the instance 40.
    EXPECT_EQ(installed,
              (std::vector<Garage::InstalledPart>{{TuningId::BodyRustClean1, 40}, {TuningId::Paint1, 41}}));
    EXPECT_EQ(std::get<1>(owned[1]), 5);
    EXPECT_TRUE(std::get<4>(owned[1]).empty());

    EXPECT_TRUE(parts.Result().empty());
    // Names and wire numbers differ by one here: garage 1 on the wire is Garage0, and 2 is the
    // owned instance.
    EXPECT_EQ(garage.Result(), (UserData::OwnedGarage{Garage::GarageId::Garage0, 2}));
    // Wire employer 4 is Operator and 9 is its instance. The user number 77 is not passed on.
    EXPECT_EQ(employers.Result(),
              (std::vector<UserData::HiredEmployer>{{Career::EmployerId::Operator, 9},
                                                    {Career::EmployerId::CarMechanic1, 8}}));
    EXPECT_EQ(equipments.Result(),
              (std::vector<UserData::OwnedEquipment>{{Garage::GarageEquipmentId::Cameras3, 3},
                                                     {Garage::GarageEquipmentId::Lifter1, 4}}));
    EXPECT_EQ(videos.Result(),
              (std::vector<ContentMaking::GameVideoId>{ContentMaking::GameVideoId::GameVideo7,
                                                       ContentMaking::GameVideoId::GameVideo2}));

    // Nothing is cached: a second read is a second request.
    auto again = UserData::LoadUserParts();
    ASSERT_TRUE(Finish(again));
    int partsRequests = 0;
    // The comparison gives 0 or 1, so the sum counts the requests for this route.
    for (const auto& route : Routes()) partsRequests += route == "api/userdata/parts/";
    EXPECT_EQ(partsRequests, 2);
}

// The six reads return different types. Reducing each to a task without a result lets one table
// hold them.
struct ReadCase {
    const char* route;
    std::function<Engine::Task<void>()> read;
};

// Waits for a read and throws its result away, while a failure passes through to the returned
// task. The task is taken by value so that it lives in the coroutine's own frame until the wait is
// over.
template <class T>
Engine::Task<void> Drop(Engine::Task<T> task) {
    co_await std::move(task);
}

TEST_F(PlayerData, AReadFailsWithTheRefusalOrTheReadingErrorAndNoPartialResult) {
    const ReadCase reads[] = {
        {"api/userdata/cars/", [] { return Drop(UserData::FetchUserCars()); }},
        {"api/userdata/parts/", [] { return Drop(UserData::LoadUserParts()); }},
        {"api/userdata/garage/", [] { return Drop(UserData::LoadUserGarage()); }},
        {"api/userdata/employers/", [] { return Drop(UserData::LoadUserEmployers()); }},
        {"api/userdata/equipments/", [] { return Drop(UserData::LoadUserEquipments()); }},
        {"api/userdata/videos/", [] { return Drop(UserData::FetchUserGameVideos()); }},
    };
    for (const auto& read : reads) {
        SCOPED_TRACE(read.route);
        // Replaced further down by a second reply for the same route, so each read is tested first
        // with a refusal and then with an unreadable answer.
        Answer(read.route, Reply::Answer(403, R"({"detail":"no"})"));
        auto refused = read.read();
        ASSERT_TRUE(Finish(refused));
        const auto error = FailureAs<HTTP::ApiException>(refused);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->status, 403);

        // One good record before one of the wrong shape: the whole read fails.
        const bool garage = std::string(read.route) == "api/userdata/garage/";
        // The garage route answers one record and not a list, so its bad form is a text where the
        // id should be a number. The other routes get a good record first, which must not come
        // back as a partial result.
        Answer(read.route, garage ? R"({"id":"2","garage":1})" : R"([{"id":1},{"id":"x"}])");
        auto unreadable = read.read();
        ASSERT_TRUE(Finish(unreadable));
        // An answer that arrived but cannot be read fails with the reading error, not with the
        // exception used for a refused request.
        EXPECT_TRUE(FailureAs<Engine::Json::Error>(unreadable));
    }
}

// ---- the real backend ----

class UserDataOnServer : public ServerBackend {
protected:
    // Gives back the id of the owned instance, which the tests later look for in the reads. The
    // argument is the catalogue id.
    std::int32_t Buy(const char* field, std::int32_t id) { return Await(Purchase::PurchaseAsync(field, id)); }
    // Reads the same route without UserData, giving the records as they came. The converted tuples
    // can then be checked against them position by position.
    template <class R>
    std::vector<R> Raw(const std::string& route) {
        return Await(HTTPv2::GET<DM::Array<R>>("api/userdata/" + route)).array;
    }
};

TEST_F(UserDataOnServer, EveryReadGivesTheAnswersTuplesInOrder) {
    // Comes first, since the reads and purchases below belong to the account it creates.
    Register("userdata-reads");
    // A new account owns no car, part, employee or video yet.
    EXPECT_TRUE(Await(UserData::FetchUserCars()).empty());
    EXPECT_TRUE(Await(UserData::LoadUserParts()).empty());
    EXPECT_TRUE(Await(UserData::LoadUserEmployers()).empty());
    EXPECT_TRUE(Await(UserData::FetchUserGameVideos()).empty());

    // The order of purchase matters: this car is expected first in the answer and the next one
    // second.
    const auto rook = Buy("car_id", 3);
    const auto other = Buy("car_id", 1);
    const auto rust = Buy("part_id", 46);
    const auto paint = Buy("part_id", 10);
    // Stays unmounted, so it has to turn up among the loose parts further down.
    const auto wheels = Buy("part_id", 63);
    Buy("employer_id", 4);
    Buy("employer_id", 1);
    Buy("equipment_id", 5);
    // Video 2 is bought before video 1, so an answer sorted by catalogue id would not pass.
    Buy("video_id", 2);
    Buy("video_id", 1);
    const auto garage = Buy("garage_id", 2);
    // Both numbers are owned instances, not catalogue ids. The paint is mounted before the rust
    // part although it was bought after it, and the car later lists the rust part first, so the
    // list does not follow the order of mounting.
    Await(HTTPv2::POST<DM::Void>("api/tune/", DM::Tune{rook, paint}));
    Await(HTTPv2::POST<DM::Void>("api/tune/", DM::Tune{rook, rust}));

    const auto cars = Await(UserData::FetchUserCars());
    const auto rawCars = Raw<DM::User::Car>("cars/");
    // The sizes are asserted before the loop, because it indexes both lists with the same counter.
    ASSERT_EQ(cars.size(), rawCars.size());
    ASSERT_EQ(cars.size(), 2u);
    for (std::size_t i = 0; i < cars.size(); ++i) {
        const auto& [car, instance, colour, drive, parts] = cars[i];
        EXPECT_EQ(static_cast<std::int32_t>(car), rawCars[i].car);
        EXPECT_EQ(instance, rawCars[i].id);
        EXPECT_EQ(colour, rawCars[i].data.paint_color);
        EXPECT_EQ(drive, rawCars[i].data.drive_type);
        ASSERT_EQ(parts.size(), rawCars[i].parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            EXPECT_EQ(static_cast<std::int32_t>(std::get<0>(parts[p])), rawCars[i].parts[p].part);
            EXPECT_EQ(std::get<1>(parts[p]), rawCars[i].parts[p].id);
        }
    }
    EXPECT_EQ(std::get<1>(cars[0]), rook);
    EXPECT_EQ(std::get<4>(cars[0]), (std::vector<Garage::InstalledPart>{{TuningId::BodyRustClean1, rust},
                                                                        {TuningId::Paint1, paint}}));
    EXPECT_EQ(std::get<1>(cars[1]), other);
    EXPECT_TRUE(std::get<4>(cars[1]).empty());

    const auto parts = Await(UserData::LoadUserParts());
    const auto rawParts = Raw<DM::User::Part>("parts/");
    ASSERT_EQ(parts.size(), rawParts.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
        EXPECT_EQ(parts[i], (UserData::OwnedPart{static_cast<TuningId>(rawParts[i].part), rawParts[i].id}));
    // Searched for by value, since the test does not fix the position of the wheels in the list.
    EXPECT_NE(std::find(parts.begin(), parts.end(), UserData::OwnedPart{TuningId::Wheels0, wheels}),
              parts.end());

    // Catalogue garage 2 is Garage1, the same shift by one as in the scripted answer.
    EXPECT_EQ(Await(UserData::LoadUserGarage()), (UserData::OwnedGarage{Garage::GarageId::Garage1, garage}));

    const auto employers = Await(UserData::LoadUserEmployers());
    const auto rawEmployers = Raw<DM::User::Employer>("employers/");
    ASSERT_EQ(employers.size(), 2u);
    ASSERT_EQ(rawEmployers.size(), 2u);
    for (std::size_t i = 0; i < employers.size(); ++i)
        EXPECT_EQ(employers[i],
                  (UserData::HiredEmployer{static_cast<Career::EmployerId>(rawEmployers[i].employer),
                                           rawEmployers[i].id}));
    // Employer 4 was hired before employer 1 and comes first.
    EXPECT_EQ(std::get<0>(employers[0]), Career::EmployerId::Operator);
    EXPECT_EQ(std::get<0>(employers[1]), Career::EmployerId::CarMechanic1);

    const auto equipments = Await(UserData::LoadUserEquipments());
    const auto rawEquipments = Raw<DM::User::Equipment>("equipments/");
    ASSERT_EQ(equipments.size(), rawEquipments.size());
    for (std::size_t i = 0; i < equipments.size(); ++i)
        EXPECT_EQ(equipments[i], (UserData::OwnedEquipment{
                                     static_cast<Garage::GarageEquipmentId>(rawEquipments[i].equipment),
                                     rawEquipments[i].id}));
    // Only the last entry is named, as it is the one bought here, equipment 5. The number of
    // entries is compared with the raw answer and not with a constant.
    EXPECT_EQ(std::get<0>(equipments.back()), Garage::GarageEquipmentId::Workbrench2);

    EXPECT_EQ(Await(UserData::FetchUserGameVideos()),
              (std::vector<ContentMaking::GameVideoId>{ContentMaking::GameVideoId::GameVideo2,
                                                       ContentMaking::GameVideoId::GameVideo1}));
}

TEST_F(UserDataOnServer, CarChangesAreReadBackFromTheCarsRoute) {
    Register("userdata-changes");
    const auto car = Buy("car_id", 1);
    // Reads the cars afresh at each call and picks the bought one by its instance id, so a step is
    // judged by what the server stored.
    const auto look = [&] {
        for (const auto& [id, instance, colour, drive, parts] : Await(UserData::FetchUserCars()))
            if (instance == car) return std::pair{colour, drive};
        // A non-fatal failure is needed because the lambda returns a value, and fatal assertions
        // work only where nothing is returned. The empty pair after it has the same type as the
        // one returned from the loop.
        ADD_FAILURE() << "the car is gone";
        return std::pair{Engine::Color{}, DriveType::None};
    };
    // Taken before the first change, since later steps expect the untouched member to keep its
    // factory value.
    const auto [factoryPaint, factoryDrive] = look();
    const Engine::Color half{0.5f, 0.25f, 0.0f, 1.0f};
    const Engine::Color zero{0.0f, 0.0f, 0.0f, 0.0f};
    // The steps build on each other, and paint and drive give the car's full state after each one.
    // From factory paint and drive it goes to half and factory drive, half and FourWheel, zero and
    // FourWheel, factory paint and FrontWheel, then zero and FrontWheel. Reordering them breaks
    // the expectations.
    const struct {
        const char* what;
        std::function<Engine::Task<void>()> change;
        Engine::Color paint;
        DriveType drive;
    } steps[] = {
        {"the paint alone", [&] { return UserData::ChangeUserCarPaintColor(car, half); }, half, factoryDrive},
        {"the drive type alone", [&] { return UserData::ChangeUserCarDriveType(car, DriveType::FourWheel); },
         half, DriveType::FourWheel},
        {"an all-zero paint", [&] { return UserData::ChangeUserCarPaintColor(car, zero); }, zero,
         DriveType::FourWheel},
        {"both at once",
         [&] {
             // Puts the factory paint back, which gives the last step a paint to overwrite.
             return UserData::ChangeUserCar(car, {factoryPaint, DriveType::FrontWheel});
         },
         factoryPaint, DriveType::FrontWheel},
        // The drive type None is not sent; the all-zero paint is, and overwrites the paint.
        {"drive type None", [&] { return UserData::ChangeUserCarDriveType(car, DriveType::None); }, zero,
         DriveType::FrontWheel},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Without this, the check below could be met by the PATCH of an earlier step.
        recorder->Clear();
        auto task = step.change();
        ASSERT_TRUE(Finish(task));
        // Changes of paint or drive type alone complete before their request goes out. Reading the
        // car without waiting for this answer could still show the old state.
        ASSERT_TRUE(Answered("PATCH api/userdata/car/"));
        const auto [paint, drive] = look();
        EXPECT_EQ(paint, step.paint);
        EXPECT_EQ(drive, step.drive);
    }
}

}  // namespace
}  // namespace Boltwick::Backend::Testing
