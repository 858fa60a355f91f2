// The backend facade: what each operation sends and how it ends, over a scripted transport
// (starts complete before their request goes out, the header wait, one catalogue request for
// two awaits, the waiting operations' answers), then end to end on the real server.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ApiTestSupport.h"
#include "backend/Api.h"
#include "backend/Auth.h"
#include "backend/Ghosts.h"
#include "engine/base/Json.h"

namespace Boltwick::Backend {
namespace {

using namespace Testing;
using L = DM::Location;
using M = DM::Mode;
using Engine::WebVerb;

class ApiScripted : public ScriptedBackend {
protected:
    // Takes over from the responder set by the base constructor: a route without an Answer() gets
    // an empty 204 instead of a 404, so a start that needs no particular reply does not end in a
    // refusal. This responder does not fill startedOnMain.
    ApiScripted() {
        transport->SetResponder([this](const Engine::WebTransfer& t) {
            const std::string route = t.Url.substr(std::string(Base).size());
            const auto it = answers.find(route);
            return it != answers.end() ? it->second : Reply::Answer(204);
        });
    }
    // Steps until n transfers have gone out and come back.
    bool SentAndAnswered(std::size_t n) {
        // Both conditions are needed: nothing is in flight before the first request leaves either.
        // The count is a lower bound, so a test that must rule out extra requests checks the exact
        // size afterwards.
        return loop.StepUntil([&] { return Sent().size() >= n && transport->InFlight() == 0; }, 10);
    }
};

// One fire-and-forget operation and the single request it is expected to send.
struct StartCase {
    const char* what;
    std::function<Engine::Task<void>()> start;
    WebVerb verb;
    const char* route;
    std::string body;  // "" when only the route and verb are checked (a packed ghost)
};

TEST_F(ApiScripted, EveryStartIsCompleteBeforeItsRequestGoesOut) {
    // Bodies are compared as exact text, so member order and number spelling count: a blue channel
    // of 0 must appear as 0.0. A sale names the owned instance with "car", while a purchase names
    // the catalogue entry with "car_id". The drive type and paint cases each expect only their own
    // member inside "data".
    const StartCase cases[] = {
        {"soft money", [] { return Api::SetSoftMoneyAsync(120); }, WebVerb::Patch, "api/profile/", R"({"soft_money":120})"},
        {"hard money", [] { return Api::SetHardMoneyAsync(5); }, WebVerb::Patch, "api/profile/", R"({"hard_money":5})"},
        {"level", [] { return Api::SetLevelAsync(7); }, WebVerb::Patch, "api/profile/", R"({"level":7})"},
        {"experience", [] { return Api::SetExpAsync(-3); }, WebVerb::Patch, "api/profile/", R"({"exp":-3})"},
        {"range low", [] { return Api::SetExpMinRangeAsync(100); }, WebVerb::Patch, "api/profile/",
         R"({"exp_min_range":100})"},
        {"range high", [] { return Api::SetExpMaxRangeAsync(250); }, WebVerb::Patch, "api/profile/",
         R"({"exp_max_range":250})"},
        {"wins", [] { return Api::SetWinRacesAsync(12); }, WebVerb::Patch, "api/profile/", R"({"win_races":12})"},
        {"menu statistics", [] { return Api::MenuBatchProfileUpdate({1, 2, 3, 4, 5, 6}); }, WebVerb::Patch,
         "api/profile/",
         R"({"subscribers_from_cars":1,"subscribers_from_racing":2,"subscribers_bonus":3,"tuning_speed_bonus":4,)"
         R"("revenue_per_day":5,"revenue_bonus":6})"},
        {"sale: the kind without _id", [] { return Api::SellCarAsync(42); }, WebVerb::Delete, "api/purchase/",
         R"({"car":42})"},
        {"part removed", [] { return Api::DeletePartAsync(15); }, WebVerb::Delete, "api/purchase/", R"({"part":15})"},
        {"video published as its purchase", [] { return Api::PublishVideo(ContentMaking::GameVideoId(3)); },
         WebVerb::Post, "api/purchase/", R"({"video_id":3})"},
        {"mount", [] { return Api::MountTuningAsync(4, 9); }, WebVerb::Post, "api/tune/", R"({"car":4,"part":9})"},
        {"eject", [] { return Api::EjectTuningAsync(4, 9); }, WebVerb::Delete, "api/tune/", R"({"car":4,"part":9})"},
        {"drive type", [] { return Api::ChangeUserCarDriveType(12, Garage::DriveType::FourWheel); }, WebVerb::Patch,
         "api/userdata/car/", R"({"id":12,"car":0,"parts":[],"data":{"drive_type":3}})"},
        {"paint", [] { return Api::ChangeUserCarPaintColor(12, Engine::Color(0.5f, 0.25f, 0, 1)); }, WebVerb::Patch,
         "api/userdata/car/", R"({"id":12,"car":0,"parts":[],"data":{"paint_color":{"r":0.5,"g":0.25,"b":0.0,"a":1.0}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's transfer, so that the wait for one transfer and Sent()[0]
        // refer to this case.
        transport->ClearTransfers();
        auto task = c.start();
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << "complete when the call returns";
        // No frame has been stepped since the call, so a transfer here would mean the request went
        // out inside the call itself.
        EXPECT_TRUE(Sent().empty()) << "before the request has gone out";
        ASSERT_TRUE(SentAndAnswered(1));
        // The wait also accepts more than one transfer, so this is what catches a request sent
        // twice.
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].Verb, c.verb);
        EXPECT_EQ(Routes()[0], c.route);
        EXPECT_EQ(Sent()[0].Upload.value_or(""), c.body);
    }
}

TEST_F(ApiScripted, SaveGhostUploadsTheRunOfTheTrackItNamesLast) {
    const std::string text = R"({"p":[{"x":1.0,"y":2.0,"z":3.0}],"r":[{"x":0.0,"y":0.0,"z":0.0,"w":1.0}],"s":[0.5]})";
    // Car 7, time 81500 and track 2 are all different, so arguments that changed places on the way
    // to the upload would show up in the checks below.
    Api::SaveGhost(L::City, M::Sprint, 7, 81500, text, 2);
    EXPECT_TRUE(Sent().empty()) << "it packs first";
    ASSERT_TRUE(SentAndAnswered(1));
    EXPECT_EQ(Sent()[0].Verb, WebVerb::Post);
    EXPECT_EQ(Routes()[0], "api/ghosts/");
    // A transfer without a body is read as {}, which gives a record of zero values, so the field
    // checks fail instead of the parser.
    const auto run = DM::FromJson<DM::Ghost::Out>(Sent()[0].Upload.value_or("{}"));
    EXPECT_EQ(run.track, 2);
    EXPECT_EQ(run.car, 7);
    EXPECT_EQ(run.value, 81500);
    EXPECT_EQ(run.location, L::City);
    EXPECT_EQ(run.mode, M::Sprint);
    // The packed bytes may differ between encoders, so the run is unpacked and its text compared.
    EXPECT_EQ(Ghosts::DecompressLzma(run.data), text);
}

TEST_F(ApiScripted, AStartWaitsForTheHeaderAndItsRefusalIsOnlyLogged) {
    // Removes the header that the fixture's constructor set, so the start below has to wait for
    // one.
    HTTPv2::SetToken(std::nullopt);
    Answer("api/profile/", Reply::Answer(400, R"({"soft_money":["Must be at least 0."]})"));
    auto task = Api::SetSoftMoneyAsync(-1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // Gives the request several frames in which it could wrongly go out; checking straight after
    // the call would prove nothing.
    loop.Frames(5);
    EXPECT_TRUE(Sent().empty()) << "no header yet";
    HTTPv2::SetToken("Token abc");
    ASSERT_TRUE(SentAndAnswered(1));
    // The transfer counts as answered once the transport is done with it; the extra frames let the
    // client handle the refusal and log it.
    loop.Frames(2);
    EXPECT_TRUE(task.IsCompletedSuccessfully()) << "the caller's task is untouched";
    EXPECT_EQ(log.Count(Engine::LogType::Exception, "api/profile/"), 1) << "the refusal is logged, once";
    const auto lines = log.Messages();
    // The header value must not reach any log line, including the one that reports the refusal.
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const Engine::LogMessage& m) { return m.Text.find("Token abc") != std::string::npos; }));
}

TEST_F(ApiScripted, WaitingOperationsEndWithTheirServicesAnswer) {
    // Unlike the starts above, these tasks stay pending until the answer arrives and carry its
    // number. The reads expect no body, which value_or turns into the empty string of the table.
    const struct {
        const char* what;
        std::function<Engine::Task<std::int32_t>()> start;
        WebVerb verb;
        const char* route;
        std::string body;
    } cases[] = {
        {"soft money", [] { return Api::GetSoftMoneyAsync(); }, WebVerb::Get, "api/profile/soft_money/", ""},
        {"hard money", [] { return Api::GetHardMoneyAsync(); }, WebVerb::Get, "api/profile/hard_money/", ""},
        {"level", [] { return Api::GetLevelAsync(); }, WebVerb::Get, "api/profile/level/", ""},
        {"experience", [] { return Api::GetExpAsync(); }, WebVerb::Get, "api/profile/exp/", ""},
        {"wins", [] { return Api::GetWinRacesAsync(); }, WebVerb::Get, "api/profile/win_races/", ""},
        {"car", [] { return Api::PurchaseCarAsync(Garage::CarId(3)); }, WebVerb::Post, "api/purchase/",
         R"({"car_id":3})"},
        {"garage", [] { return Api::PurchaseGarageAsync(Garage::GarageId(2)); }, WebVerb::Post, "api/purchase/",
         R"({"garage_id":2})"},
        {"equipment", [] { return Api::PurchaseEquipmentAsync(Garage::GarageEquipmentId(5)); }, WebVerb::Post,
         "api/purchase/", R"({"equipment_id":5})"},
        {"employee", [] { return Api::PurchaseEmployerAsync(Career::EmployerId(4)); }, WebVerb::Post,
         "api/purchase/", R"({"employer_id":4})"},
        {"part", [] { return Api::PurchaseTuningAsync(Tuning::TuningId(46)); }, WebVerb::Post, "api/purchase/",
         R"({"part_id":46})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Sets the same bare JSON number for each route. The five purchases share one route, so
        // verb and body are what tell them apart.
        Answer(c.route, "42");
        transport->ClearTransfers();
        auto task = c.start();
        EXPECT_FALSE(task.IsCompleted());
        ASSERT_TRUE(Finish(task));
        EXPECT_EQ(task.Result(), 42);
        ASSERT_EQ(Sent().size(), 1u);
        EXPECT_EQ(Sent()[0].Verb, c.verb);
        EXPECT_EQ(Routes()[0], c.route);
        EXPECT_EQ(Sent()[0].Upload.value_or(""), c.body);
    }

    // Replaces the 42 left by the table. The text seven is not valid JSON, so the task must end
    // with a parse error rather than a number.
    Answer("api/profile/level/", "seven");
    auto notANumber = Api::GetLevelAsync();
    ASSERT_TRUE(Finish(notANumber));
    // The returned value can be ignored, because FailureAs itself records a test failure when the
    // task succeeded or failed with another type.
    FailureAs<Engine::Json::Error>(notANumber);

    // The instance id 2 and catalogue id 1 differ, so the tuple check below notices if the two are
    // swapped.
    Answer("api/userdata/garage/", R"({"id":2,"garage":1})");
    auto garage = Api::GetUserGarageAsync();
    ASSERT_TRUE(Finish(garage));
    EXPECT_EQ(garage.Result(), std::make_tuple(Garage::GarageId(1), 2)) << "catalogue id first";
}

TEST_F(ApiScripted, TwoAwaitsOfTheCarsShareOneCatalogueRequestAndOneArray) {
    // The delayed answer keeps the catalogue request open while both callers wait on it.
    Answer("api/data/", Reply::Answer(200,
                                      R"({"cars":[{"id":3,"name":"car_rook_r6_modified","brand":"Rook"}],)"
                                      R"("balance":{"exp_race_const":1.5,"reward_hard_money":3}})")
                            .AfterFrames(3));
    auto first = Api::GetCarsAsync();
    // Called before any frame is stepped, so the first call cannot have its answer yet and the
    // second has to join the same request.
    auto second = Api::GetCarsAsync();
    EXPECT_FALSE(first.IsCompleted());
    ASSERT_TRUE(Finish(first));
    ASSERT_TRUE(Finish(second));
    EXPECT_EQ(first.Result(), second.Result()) << "the very same array object";
    ASSERT_EQ(first.Result()->size(), 1u);
    EXPECT_EQ((*first.Result())[0]->Name(), "car_rook_r6_modified");

    // These calls come after the catalogue has arrived. The cars and the balance must both be
    // served from that one answer, which the route list at the end confirms.
    auto third = Api::GetCarsAsync();
    auto balance = Api::GetBalanceAsync();
    ASSERT_TRUE(Finish(third));
    ASSERT_TRUE(Finish(balance));
    EXPECT_EQ(third.Result(), first.Result());
    // 1.5 is exactly representable as a float, so plain equality is enough.
    EXPECT_EQ(balance.Result().exp_race_const, 1.5f);
    EXPECT_EQ(balance.Result().reward_hard_money, 3);
    // Compares the whole list, so a second catalogue request or a request to another route fails
    // here.
    EXPECT_EQ(Routes(), std::vector<std::string>{"api/data/"});
}

// ---- end to end on the real server ----

class ApiOnServer : public ServerBackend {};

TEST_F(ApiOnServer, PurchasesSalesCountersAndTheGarage) {
    Register("ann");
    // Taken as a baseline, so the counts below hold whatever cars a new account starts with.
    const auto carsBefore = Await(Api::GetUserCarsAsync());

    const std::int32_t car = Await(Api::PurchaseCarAsync(Garage::CarId(3)));
    const auto part = Await(Api::PurchaseTuningAsync(Tuning::TuningId(46)));
    EXPECT_NE(car, part) << "instance ids are distinct";
    auto cars = Await(Api::GetUserCarsAsync());
    ASSERT_EQ(cars.size(), carsBefore.size() + 1);
    // Element 1 of the tuple is the instance id and element 0 the catalogue id. The search uses
    // the instance id, since an account could own two cars of the same model.
    const auto bought = std::find_if(cars.begin(), cars.end(), [&](const auto& c) { return std::get<1>(c) == car; });
    ASSERT_NE(bought, cars.end());
    EXPECT_EQ(std::get<0>(*bought), Garage::CarId(3));

    // Result() returns at once because the start is already complete; it says nothing about the
    // server. Answered() then waits for the actual request, without which the next read could
    // overtake the mount.
    Api::MountTuningAsync(car, part).Result();
    ASSERT_TRUE(Answered("POST api/tune/"));
    cars = Await(Api::GetUserCarsAsync());
    const auto mounted = std::find_if(cars.begin(), cars.end(), [&](const auto& c) { return std::get<1>(c) == car; });
    ASSERT_NE(mounted, cars.end());
    // An installed part pairs the catalogue id 46 with the instance id that the purchase returned.
    EXPECT_EQ(std::get<4>(*mounted), (std::vector<Garage::InstalledPart>{{Tuning::TuningId(46), part}}));

    // A refusal reaches the caller with the server's text.
    auto refused = Api::PurchaseCarAsync(Garage::CarId(99));
    // Finish is used instead of Await, which would rethrow the refusal before it could be
    // examined.
    ASSERT_TRUE(Finish(refused));
    const auto error = FailureAs<HTTP::ApiException>(refused);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->status, 400);
    EXPECT_NE(error->body.find("car_id"), std::string::npos) << error->body;

    // The car is sold by its instance id, not by catalogue id 3.
    EXPECT_TRUE(Api::SellCarAsync(car).IsCompletedSuccessfully());
    ASSERT_TRUE(Answered("DELETE api/purchase/"));
    cars = Await(Api::GetUserCarsAsync());
    EXPECT_EQ(cars.size(), carsBefore.size()) << "the sold car is gone";

    // Each setter is paired with the getter that reads the same counter back from the server. The
    // values all differ, so a setter writing to the wrong counter is noticed.
    const struct {
        std::function<Engine::Task<void>(std::int32_t)> set;
        std::function<Engine::Task<std::int32_t>()> get;
        std::int32_t value;
    } counters[] = {
        {Api::SetSoftMoneyAsync, Api::GetSoftMoneyAsync, 1234},
        {Api::SetHardMoneyAsync, Api::GetHardMoneyAsync, 17},
        {Api::SetLevelAsync, Api::GetLevelAsync, 6},
        {Api::SetExpAsync, Api::GetExpAsync, 480},
        {Api::SetWinRacesAsync, Api::GetWinRacesAsync, 9},
    };
    for (const auto& c : counters) {
        // Answered() searches every recorded route. Without clearing, the PATCH of the previous
        // counter would satisfy it, and the getter could run before this counter's own request had
        // gone out.
        recorder->Clear();
        c.set(c.value).Result();
        ASSERT_TRUE(Answered("PATCH api/profile/"));
        EXPECT_EQ(Await(c.get()), c.value);
    }
    // These three start without waiting for one another. They write different fields, so the order
    // in which they arrive does not matter.
    Api::SetExpMinRangeAsync(400).Result();
    Api::SetExpMaxRangeAsync(900).Result();
    Api::MenuBatchProfileUpdate({11, 12, 13, 14, 15, 16}).Result();
    // Four PATCH requests are expected: one left in the record by the last counter, since Clear()
    // runs only at the start of a pass, plus the three above. Having nothing in flight is not
    // enough alone, as it also holds before they leave.
    ASSERT_TRUE(loop.StepUntil([&] {
        return recorder->InFlight() == 0 &&
               std::count(recorder->Routes().begin(), recorder->Routes().end(), "PATCH api/profile/") == 4;
    }));
    const auto profile = Await(HTTPv2::GET<DM::Profile>("api/profile/"));
    EXPECT_EQ(std::make_tuple(profile.exp_min_range, profile.exp_max_range), std::make_tuple(400, 900));
    // Checks the first and last of the six batch values, 11 and 16, which sit at opposite ends of
    // the argument list.
    EXPECT_EQ(std::make_tuple(profile.subscribers_from_cars, profile.revenue_bonus), std::make_tuple(11, 16));

    const auto garage = Await(Api::GetUserGarageAsync());
    EXPECT_EQ(std::get<0>(garage), Garage::GarageId(1)) << "a new account's garage";
    // The server chooses the instance id, so the test only requires that it is not the zero of an
    // unfilled record.
    EXPECT_GT(std::get<1>(garage), 0);
}

TEST_F(ApiOnServer, TheRegistrationStateTellsARegistrationFromAStoredToken) {
    auto registration = Auth::Registration(Engine::NewGuidString() + "@mail.test", Engine::NewGuidString());
    ASSERT_TRUE(Finish(registration));
    // Finish only reports that the task ended; Result() throws if the registration failed.
    registration.Result();
    EXPECT_TRUE(Await(Api::GetRegistrationState()));

    // Another start of the app on the same device: the stored token is refreshed.
    RestartApp();
    // Has to follow RestartApp, which sets the server URL and the recording transport for the new
    // context. The data folder outlives the restart, so the token stored by the registration is
    // still there to be found.
    Auth::Initialize();
    // False here, against true after the registration above, shows that refreshing a stored token
    // does not count as registering.
    EXPECT_FALSE(Await(Api::GetRegistrationState()));
}

}  // namespace
}  // namespace Boltwick::Backend
