// The profile, purchase and mount routes: every operation's route, verb and body on a scripted
// transport, mounts ending before their request goes out, and the real server answering
// purchases, refusals, counters, the whole profile and mounts.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "backend/Profile.h"
#include "backend/Purchase.h"
#include "backend/Tunes.h"
#include "backend/datamodel/Wire.h"

namespace Boltwick::Backend {
namespace {

using namespace Testing;
using HTTP::ApiException;

// Turns a task with a result into one without, so that operations answering an integer, a record
// or nothing fit the same table column. Both parameters are taken by value: the coroutine keeps
// them in its frame, while references to the caller's temporaries would dangle after the first
// suspension.
template <class T>
Engine::Task<void> Expect(Engine::Task<T> task, T expected) {
    // A failed task throws here, so the comparison is skipped and the failure passes on to whoever
    // holds the outer task.
    const T answered = co_await std::move(task);
    EXPECT_EQ(answered, expected);
}

// Several fields are set to values other than zero, so a read that came back as an empty record
// would not compare equal. The same record is serialised as the scripted answer and then expected
// back.
DM::Profile SomeProfile() {
    DM::Profile p;
    p.id = 3;
    p.user = 3;
    p.soft_money = 120;
    p.level = 7;
    p.revenue_per_day = 18;
    return p;
}

// Replies chosen by "VERB route", so that one route can answer each verb its own way.
class RoutesScripted : public ScriptedBackend {
protected:
    // The responder looks into the map when a request arrives, not when it is installed, so tests
    // can fill in replies after construction. A verb and route without an entry get a 404, which
    // makes a request sent to the wrong place fail its task.
    RoutesScripted() {
        transport->SetResponder([this](const Engine::WebTransfer& t) {
            const auto it = replies.find(Key(t));
            return it != replies.end() ? it->second : Reply::Answer(404, R"({"detail":"Not found."})");
        });
    }
    // Cuts the base address off by its length, giving for example "POST api/tune/". The address
    // must therefore start with Base; one shorter than it would make substr throw.
    static std::string Key(const Engine::WebTransfer& t) {
        return std::string(Engine::WebVerbName(t.Verb)) + " " + t.Url.substr(std::strlen(Base));
    }
    std::map<std::string, Reply> replies;
};

TEST_F(RoutesScripted, EveryOperationSendsItsRouteVerbAndBody) {
    replies["GET api/profile/exp/"] = Reply::Answer(200, "42");
    replies["GET api/profile/"] = Reply::Answer(200, DM::ToJson(SomeProfile()));
    replies["PATCH api/profile/"] = Reply::Answer(200, DM::ToJson(SomeProfile()));
    replies["POST api/purchase/"] = Reply::Answer(201, "15");
    replies["DELETE api/purchase/"] = Reply::Answer(204);
    replies["POST api/tune/"] = Reply::Answer(204);
    replies["DELETE api/tune/"] = Reply::Answer(204);
    // One operation with the request it must send.
    struct Row {
        const char* name;
        // A function and not a task: the operation must start inside the loop, after the transfers
        // of the previous row have been cleared.
        std::function<Engine::Task<void>()> start;
        const char* verbRoute;
        // Without a value the request must carry no upload at all, which is different from an
        // empty one.
        std::optional<std::string> body;
    } rows[] = {
        {"one counter, answered as a bare integer",
         [] { return Expect(Profile::Get<std::int32_t>("exp"), 42); }, "GET api/profile/exp/", std::nullopt},
        {"the whole record without a field",
         [] { return Expect(Profile::Get<DM::Profile>(), SomeProfile()); }, "GET api/profile/", std::nullopt},
        {"the whole record for an empty field",
         [] { return Expect(Profile::Get<DM::Profile>(""), SomeProfile()); }, "GET api/profile/",
         std::nullopt},
        {"a counter written", [] { return Profile::UpdateProfile("win_races", 12); }, "PATCH api/profile/",
         R"({"win_races":12})"},
        {"the menu statistics in their order",
         [] {
             // Six different numbers, so two swapped fields would change the expected body.
             return Profile::UpdateProfile(DM::Profile::MenuUpdate{1, 2, 3, 4, 5, 6});
         },
         "PATCH api/profile/",
         R"({"subscribers_from_cars":1,"subscribers_from_racing":2,"subscribers_bonus":3,)"
         R"("tuning_speed_bonus":4,"revenue_per_day":5,"revenue_bonus":6})"},
        {"a purchase answered with the new instance id",
         [] { return Expect(Purchase::PurchaseAsync("garage_id", 2), 15); }, "POST api/purchase/",
         R"({"garage_id":2})"},
        {"a removal, keyed without _id", [] { return Purchase::Delete("part", 15); }, "DELETE api/purchase/",
         R"({"part":15})"},
        {"a mount", [] { return Tunes::MountAsync(4, 9); }, "POST api/tune/", R"({"car":4,"part":9})"},
        {"an eject", [] { return Tunes::EjectAsync(4, 9); }, "DELETE api/tune/", R"({"car":4,"part":9})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Leaves the list empty, so that the first transfer found below belongs to this row.
        transport->ClearTransfers();
        const auto task = row.start();
        // The end of the task is not enough to wait for: a mount or an eject ends before its
        // request is sent. Waiting for one transfer and for nothing in flight makes the request
        // available to the checks and keeps it from spilling into the next row.
        ASSERT_TRUE(loop.RunUntil([&] {
            return task.IsCompleted() && transport->Transfers().size() == 1 && transport->InFlight() == 0;
        }));
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        const auto& sent = Sent().front();
        EXPECT_EQ(Key(sent), row.verbRoute);
        EXPECT_EQ(sent.Upload, row.body);
        std::map<std::string, std::string> headers;
        // Collected by name because the order of the headers does not matter. A missing
        // Authorization reads as an empty string below and fails the comparison.
        for (const auto& h : sent.Headers) headers[h.Name] = h.Value;
        EXPECT_EQ(headers["Authorization"], "Token abc");
        // The content type must be there exactly when there is a body, so this also fails for a
        // GET that sends one.
        EXPECT_EQ(headers.count("Content-Type") == 1, row.body.has_value());
    }
}

TEST_F(RoutesScripted, MountsEndBeforeTheirRequestGoesOutAndARefusalIsOnlyLogged) {
    // Both verbs are refused, yet the tasks below must succeed: the caller cannot learn of a
    // refusal from the task, and the log is where it appears.
    replies["POST api/tune/"] = Reply::Answer(400, R"({"part":["You have no part with the id 9."]})");
    replies["DELETE api/tune/"] =
        Reply::Answer(400, R"({"part":["The part 9 is not mounted on the car 4."]})");
    struct Row {
        const char* name;
        std::function<Engine::Task<void>()> start;
        const char* request;
    } rows[] = {
        {"mount", [] { return Tunes::MountAsync(4, 9); }, "POST api/tune/"},
        {"eject", [] { return Tunes::EjectAsync(4, 9); }, "DELETE api/tune/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        transport->ClearTransfers();
        const auto task = row.start();
        // Checked straight after the call, before the loop has run a frame. The order matters,
        // since the request goes out once the loop runs.
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << "ends at the call";
        EXPECT_TRUE(Sent().empty()) << "before its request goes out";
        ASSERT_TRUE(loop.RunUntil([&] { return Sent().size() == 1 && transport->InFlight() == 0; }));
        // The transfer being over does not mean its answer has been handled; two more frames let
        // the refusal reach the log.
        loop.Frames(2);
        // The logged line must name the verb and route, and appear once.
        EXPECT_EQ(log.Count(Engine::LogType::Exception, row.request), 1);
    }
}

class RoutesServer : public ServerBackend {
protected:
    // Asks the server again at each call, so the list shows the state after the latest purchase,
    // removal or mount.
    std::vector<DM::User::Car> Cars() {
        return Await(HTTPv2::GET<DM::Array<DM::User::Car>>("api/userdata/cars/")).array;
    }
};

TEST_F(RoutesServer, PurchasesAnswerFreshInstanceIdsAndARemovalForgetsOne) {
    Register("buyer");
    // Car 1 is bought twice: one catalogue id must yield two separate instances.
    const std::vector<std::pair<const char*, std::int32_t>> bought = {
        {"car_id", 1},      {"car_id", 1},       {"part_id", 46},
        {"employer_id", 1}, {"equipment_id", 1}, {"video_id", 1},
    };
    // Starts with the ids of the equipment and the garage that the new account already has, so
    // that a purchase answered with one of those is noticed.
    std::set<std::int32_t> ids;
    for (const auto& id :
         Await(HTTPv2::GET<DM::Array<DM::User::Equipment>>("api/userdata/equipments/")).array)
        ids.insert(id.id);
    ids.insert(Await(HTTPv2::GET<DM::User::Garage>("api/userdata/garage/")).id);
    // Taken before the purchases, as the base for the count below.
    const auto owned = ids.size();
    std::vector<std::int32_t> instances;
    for (const auto& [key, catalogueId] : bought) {
        const std::int32_t instance = Await(Purchase::PurchaseAsync(key, catalogueId));
        EXPECT_GT(instance, 0) << key;
        ids.insert(instance);
        instances.push_back(instance);
    }
    // A set drops duplicates, so the size adds up only if all six new ids differ from each other
    // and from the earlier ones: starting with n ids, it must end with n + 6.
    EXPECT_EQ(ids.size(), owned + bought.size())
        << "distinct from each other and from what the account owned";

    // The two cars come back in the order they were bought.
    auto cars = Cars();
    ASSERT_EQ(cars.size(), 2u);
    EXPECT_EQ(cars[0].id, instances[0]);
    EXPECT_EQ(cars[1].id, instances[1]);
    // A removal takes the instance id, not the catalogue id. Both cars have catalogue id 1, so the
    // instance id of the one that is left tells whether the right one went.
    Await(Purchase::Delete("car", instances[0]));
    cars = Cars();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0].id, instances[1]);
}

TEST_F(RoutesServer, ARefusalReachesTheCallerWithTheServersText) {
    Register("refused");
    struct Row {
        const char* name;
        // The 0 given to Expect in the purchase rows is never compared, because the refused
        // purchase throws before the comparison.
        std::function<Engine::Task<void>()> start;
        // The complete body of the answer, compared character by character, so a change of wording
        // on the server shows up here.
        std::string text;
    } rows[] = {
        {"a car the catalogue does not have",
         [] { return Expect(Purchase::PurchaseAsync("car_id", 999999), 0); },
         R"({"car_id":["Invalid pk \"999999\" - object does not exist."]})"},
        {"a key the route does not know", [] { return Expect(Purchase::PurchaseAsync("boat_id", 1), 0); },
         R"({"boat_id":["Unknown field."]})"},
        {"removing a car never bought", [] { return Purchase::Delete("car", 424242); },
         R"({"car":["You have no car with the id 424242."]})"},
        {"a counter the profile does not have", [] { return Profile::UpdateProfile("diamonds", 1); },
         R"({"diamonds":["Unknown field."]})"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto task = row.start();
        // Waits for the end of the task whether it succeeds or fails; the kind of failure is
        // examined afterwards.
        ASSERT_TRUE(Finish(task));
        const auto refusal = FailureAs<ApiException>(task);
        // Fatal, because the next lines read through the optional.
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->status, 400);
        EXPECT_EQ(refusal->body, row.text);
    }
}

TEST_F(RoutesServer, CountersAreWrittenAndReadBackWithTheWholeProfile) {
    Register("counter");
    // Each pair goes out as an update of its own, so a later one must leave the earlier ones in
    // place. The values all differ, so a counter stored under another name would be seen.
    const std::vector<std::pair<const char*, std::int32_t>> written = {
        {"soft_money", 1234},  {"hard_money", 56},     {"level", 7},      {"exp", 89},
        {"exp_min_range", 80}, {"exp_max_range", 160}, {"win_races", 12},
    };
    for (const auto& [field, value] : written) Await(Profile::UpdateProfile(field, value));
    // Five of the seven are read back singly; the two ends of the experience range are checked
    // through the whole profile below.
    for (const char* field : {"soft_money", "hard_money", "level", "exp", "win_races"}) {
        std::int32_t expected = 0;
        for (const auto& [f, v] : written)
            if (std::string(f) == field) expected = v;
        EXPECT_EQ(Await(Profile::Get<std::int32_t>(field)), expected) << field;
    }
    // Written after the counters, with six values not used above, so that the whole profile shows
    // both kinds of update side by side.
    Await(Profile::UpdateProfile(DM::Profile::MenuUpdate{11, 12, 13, 14, 15, 16}));

    const auto profile = Await(Profile::Get<DM::Profile>());
    EXPECT_GT(profile.id, 0);
    // Starts from a default record, so fields nobody wrote must still have their default values.
    // The id and the user are copied from the answer because the server assigns them.
    DM::Profile expected;
    expected.id = profile.id;
    expected.user = profile.user;
    expected.soft_money = 1234;
    expected.hard_money = 56;
    expected.level = 7;
    expected.exp = 89;
    expected.exp_min_range = 80;
    expected.exp_max_range = 160;
    expected.win_races = 12;
    expected.subscribers_from_cars = 11;
    expected.subscribers_from_racing = 12;
    expected.subscribers_bonus = 13;
    expected.tuning_speed_bonus = 14;
    expected.revenue_per_day = 15;
    expected.revenue_bonus = 16;
    // Compared as JSON, which covers the serialised fields in one step and prints both records as
    // text when they differ.
    EXPECT_EQ(DM::ToJson(profile), DM::ToJson(expected));
}

TEST_F(RoutesServer, AMountAndAnEjectAreAccepted) {
    Register("tuner");
    const std::int32_t car = Await(Purchase::PurchaseAsync("car_id", 1));
    const std::int32_t part = Await(Purchase::PurchaseAsync("part_id", 46));

    // The task is over before the server has seen the request, so the next line must wait for the
    // answer; without it the cars could be read before the part is mounted.
    EXPECT_TRUE(Tunes::MountAsync(car, part).IsCompletedSuccessfully());
    ASSERT_TRUE(Answered("POST api/tune/"));
    auto cars = Cars();
    ASSERT_EQ(cars.size(), 1u);
    // A mounted part has its instance id first and its catalogue id, 46, second.
    EXPECT_EQ(cars[0].parts, (std::vector<DM::User::Part>{{part, 46}}));

    EXPECT_TRUE(Tunes::EjectAsync(car, part).IsCompletedSuccessfully());
    ASSERT_TRUE(Answered("DELETE api/tune/"));
    EXPECT_TRUE(Cars()[0].parts.empty());
    // A refusal would leave both tasks successful and appear only as a logged exception, so an
    // empty count is what shows that the server agreed.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 0) << "both were accepted";
}

}  // namespace
}  // namespace Boltwick::Backend
