// The player's counters, purchases, mounts and car changes over real HTTP, checked through the
// player-data routes that answer them.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "server/tests/ServerTestSupport.h"

namespace Boltwick::Server::Tests {
namespace {

// Plays a registered player against the server over HTTP. Each test starts with a new player,
// whose token goes with the requests; it changes something through Patch, Post, Delete or Buy and
// then reads the player-data routes to see the effect. Buy takes a catalogue id and returns the id
// of the new instance, and later requests name things by that instance id. A refusal is a 400, and
// where a test looks into its body, a member is named after the offending field; rereading the
// data shows that nothing was written.
class Player : public ServerTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called by hand, and before
        // Register.
        ServerTest::SetUp();
        token_ = Register("player@example.org");
    }
    std::string token_;
};

TEST_F(Player, CountersAreWrittenOneByOneOrAsTheMenuBatch) {
    // win_races is set alone first and left out of the batch below, so finding 12 again afterwards
    // shows that the batch did not reset it.
    ASSERT_EQ(Patch("/api/profile/", R"({"win_races":12})", token_).status, 200);
    EXPECT_EQ(Get("/api/profile/win_races/", token_).body, "12");
    const auto batch =
        Patch("/api/profile/",
              R"({"subscribers_from_cars":1,"subscribers_from_racing":2,"subscribers_bonus":3,)"
              R"("tuning_speed_bonus":4,"revenue_per_day":5,"revenue_bonus":6})",
              token_);
    ASSERT_EQ(batch.status, 200) << batch.body;
    const auto p = Get("/api/profile/", token_).Json();
    EXPECT_EQ(p["subscribers_from_cars"], 1);
    EXPECT_EQ(p["revenue_bonus"], 6);
    EXPECT_EQ(p["win_races"], 12);
    EXPECT_EQ(p["soft_money"], 10000) << "counters not sent keep their values";
    // The record has the eighteen members in the wire order.
    std::vector<std::string> keys;
    // The walk has to follow the order of the answer's text. Sorted by name, exp would come before
    // id and the check of the first key would fail.
    for (auto it = p.begin(); it != p.end(); ++it) keys.push_back(it.key());
    ASSERT_EQ(keys.size(), 18u);
    EXPECT_EQ(keys.front(), "id");
    EXPECT_EQ(keys.back(), "revenue_per_day");
    for (const char* counter : {"soft_money", "hard_money", "level", "exp"}) {
        const auto one = Get(std::string("/api/profile/") + counter + "/", token_);
        EXPECT_EQ(one.status, 200);
        EXPECT_EQ(one.body, std::to_string(p[counter].get<int>())) << "a bare decimal integer";
    }
    // A name that is not a counter is not found, rather than answered with a value.
    EXPECT_EQ(Get("/api/profile/password/", token_).status, 404);
    // The closing slash is part of the route: exp is a counter, yet without the slash the path is
    // unknown.
    EXPECT_EQ(Get("/api/profile/exp", token_).status, 404);
}

// The values sit just outside what a counter takes: -1 is below zero, and 2147483648 is one more
// than the largest 32-bit signed integer.
struct CounterRefusal {
    const char* name;
    const char* body;
    // The member that the 400 answer must contain: the offending counter, or non_field_errors when
    // the body as a whole is wrong, as with {} or malformed JSON.
    const char* field;
};

// Each body also carries a good counter, which must not be written either.
const CounterRefusal CounterRefusalCases[] = {
    {"Negative", R"({"win_races":3,"soft_money":-1})", "soft_money"},
    {"Fraction", R"({"win_races":3,"soft_money":1.5})", "soft_money"},
    {"Text", R"({"win_races":3,"level":"7"})", "level"},
    {"Bool", R"({"win_races":3,"level":true})", "level"},
    {"Null", R"({"win_races":3,"level":null})", "level"},
    {"BeyondInt32", R"({"win_races":3,"exp":2147483648})", "exp"},
    {"UnknownCounter", R"({"win_races":3,"gold":1})", "gold"},
    {"ReadOnlyId", R"({"win_races":3,"id":1})", "id"},
    {"Empty", R"({})", "non_field_errors"},
    {"Malformed", R"({"win_races":3,})", "non_field_errors"},
};

// Deriving from Player gives each case a new player of its own, so no case sees the counters of
// another.
class CounterRefusals : public Player, public ::testing::WithParamInterface<CounterRefusal> {};

TEST_P(CounterRefusals, LeaveEveryCounterAsItWas) {
    // The whole body is kept as text, so a change to any member of the profile shows, not only to
    // the counter in question.
    const auto before = Get("/api/profile/", token_).body;
    const auto a = Patch("/api/profile/", GetParam().body, token_);
    EXPECT_EQ(a.status, 400) << a.body;
    EXPECT_TRUE(a.Json().contains(GetParam().field)) << a.body;
    EXPECT_EQ(Get("/api/profile/", token_).body, before) << "a refused batch changes nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterRefusals, ::testing::ValuesIn(CounterRefusalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Player, PurchasesAnswerNewInstanceIdsAndShowInThePlayerData) {
    std::set<int> ids;
    const int car = Buy(token_, "car_id", 1);
    // The same catalogue id is bought twice on purpose: both purchases succeed and give two
    // separate cars.
    const int secondCar = Buy(token_, "car_id", 1);
    const int part = Buy(token_, "part_id", 46);
    const int employer = Buy(token_, "employer_id", 4);
    const int equipment = Buy(token_, "equipment_id", 2);
    const int video = Buy(token_, "video_id", 3);
    for (const int id : {car, secondCar, part, employer, equipment, video}) {
        EXPECT_GT(id, 0);
        // insert().second is false for an id seen before. The set takes in cars, parts, employers,
        // equipment and videos together, because instance ids must not repeat across kinds either.
        EXPECT_TRUE(ids.insert(id).second) << "instance id " << id << " handed out twice";
    }
    const auto existing = Get("/api/userdata/equipments/", token_).Json();
    for (const auto& e : existing) EXPECT_FALSE(e["id"] == car) << "unique among all the player's things";

    const auto cars = Get("/api/userdata/cars/", token_).Json();
    ASSERT_EQ(cars.size(), 2u);
    // Cars are listed in the order they were bought, so index 0 is the first purchase. Its id is
    // the instance, and its car member is the catalogue id.
    EXPECT_EQ(cars[0]["id"], car);
    EXPECT_EQ(cars[0]["car"], 1);
    EXPECT_EQ(cars[0]["parts"].size(), 0u);
    EXPECT_EQ(cars[0]["data"]["drive_type"], 2) << "a new car has its catalogue drive type";
    // 0.72 has no exact binary form, so it is compared as a float with a small tolerance.
    EXPECT_FLOAT_EQ(cars[0]["data"]["paint_color"]["r"].get<float>(), 0.72f) << "and paint";
    // Comparing the text also fixes the order of the members and the absence of spaces, which a
    // comparison of parsed JSON would let pass.
    EXPECT_EQ(Get("/api/userdata/parts/", token_).body,
              "[{\"id\":" + std::to_string(part) + ",\"part\":46}]");
    const auto employers = Get("/api/userdata/employers/", token_).Json();
    ASSERT_EQ(employers.size(), 1u);
    EXPECT_EQ(employers[0]["employer"], 4);
    EXPECT_EQ(employers[0]["id"], employer);
    const auto videos = Get("/api/userdata/videos/", token_).Json();
    ASSERT_EQ(videos.size(), 1u);
    // A video is listed under its catalogue id, the 3 that was bought, whereas the id of a car or
    // an employer is the instance id that Buy returned.
    EXPECT_EQ(videos[0]["id"], 3);
}

TEST_F(Player, ABoughtGarageReplacesTheOldOne) {
    // This route answers one object rather than a list, since a player has one garage at a time,
    // and a new player already has one.
    const auto before = Get("/api/userdata/garage/", token_).Json();
    const int garage = Buy(token_, "garage_id", 3);
    const auto after = Get("/api/userdata/garage/", token_).Json();
    EXPECT_EQ(after["id"], garage);
    EXPECT_EQ(after["garage"], 3);
    // The bought garage is a new instance with its own id, not the old record with another garage
    // number.
    EXPECT_NE(after["id"], before["id"]);
}

TEST_F(Player, PurchaseRefusals) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"car_id":99})", "car_id"},                        // not in the catalogue
        {R"({"car_id":"1"})", "car_id"},                       // not an integer
        {R"({"car_id":0})", "car_id"},                         // not an id
        {R"({"house_id":1})", "house_id"},                     // no such kind
        {R"({"car_id":1,"part_id":46})", "non_field_errors"},  // two at once
        {R"([1])", "non_field_errors"},                        // not an object
    };
    for (const auto& [body, field] : cases) {
        const auto a = Post("/api/purchase/", body, token_);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_TRUE(a.Json().contains(field)) << body << " -> " << a.body;
    }
    // A new player owns no car, so the empty list shows that no refused body bought one. That
    // includes the body with two kinds, whose car_id alone would have been good.
    EXPECT_EQ(Get("/api/userdata/cars/", token_).body, "[]");
}

TEST_F(Player, MountsMoveBetweenCarsAndSellingACarTakesItsParts) {
    const int car1 = Buy(token_, "car_id", 1);
    const int car2 = Buy(token_, "car_id", 8);
    const int wheels = Buy(token_, "part_id", 49);
    const int engine = Buy(token_, "part_id", 1);
    // Both numbers are instance ids. With the catalogue ids 1 and 49 the request would mean
    // something else.
    ASSERT_EQ(Post("/api/tune/",
                   "{\"car\":" + std::to_string(car1) + ",\"part\":" + std::to_string(wheels) + "}", token_)
                  .status,
              204);
    // Two parts were bought and one is now mounted, so only the engine is left in the list.
    EXPECT_EQ(Get("/api/userdata/parts/", token_).Json().size(), 1u) << "a mounted part leaves the inventory";
    auto cars = Get("/api/userdata/cars/", token_).Json();
    ASSERT_EQ(cars[0]["parts"].size(), 1u);
    EXPECT_EQ(cars[0]["parts"][0]["id"], wheels);
    EXPECT_EQ(cars[0]["parts"][0]["part"], 49);

    // Mounting on another car moves it; ejecting from the wrong car is refused.
    ASSERT_EQ(Post("/api/tune/",
                   "{\"car\":" + std::to_string(car2) + ",\"part\":" + std::to_string(wheels) + "}", token_)
                  .status,
              204);
    cars = Get("/api/userdata/cars/", token_).Json();
    EXPECT_EQ(cars[0]["parts"].size(), 0u);
    EXPECT_EQ(cars[1]["parts"].size(), 1u);
    // The wheels are on car2 by now, so naming car1 has to fail even though the player owns both
    // the car and the part.
    EXPECT_EQ(Delete("/api/tune/",
                     "{\"car\":" + std::to_string(car1) + ",\"part\":" + std::to_string(wheels) + "}", token_)
                  .status,
              400);
    ASSERT_EQ(Delete("/api/tune/",
                     "{\"car\":" + std::to_string(car2) + ",\"part\":" + std::to_string(wheels) + "}", token_)
                  .status,
              204);
    EXPECT_EQ(Get("/api/userdata/parts/", token_).Json().size(), 2u)
        << "an ejected part is back in the inventory";

    // A part cannot be mounted on a part, nor a car on a car.
    EXPECT_EQ(Post("/api/tune/",
                   "{\"car\":" + std::to_string(engine) + ",\"part\":" + std::to_string(wheels) + "}", token_)
                  .status,
              400);
    EXPECT_EQ(Post("/api/tune/",
                   "{\"car\":" + std::to_string(car1) + ",\"part\":" + std::to_string(car2) + "}", token_)
                  .status,
              400);

    // The engine goes onto car1 while the wheels stay in the inventory. The sale that follows must
    // therefore remove the engine and leave the wheels, which tells parts on the car apart from
    // loose ones.
    ASSERT_EQ(Post("/api/tune/",
                   "{\"car\":" + std::to_string(car1) + ",\"part\":" + std::to_string(engine) + "}", token_)
                  .status,
              204);
    // Selling uses the keys car and part with an instance id, where buying uses car_id and part_id
    // with a catalogue id.
    ASSERT_EQ(Delete("/api/purchase/", "{\"car\":" + std::to_string(car1) + "}", token_).status, 204);
    cars = Get("/api/userdata/cars/", token_).Json();
    ASSERT_EQ(cars.size(), 1u);
    EXPECT_EQ(cars[0]["id"], car2);
    const auto parts = Get("/api/userdata/parts/", token_).Json();
    ASSERT_EQ(parts.size(), 1u) << "the engine went with the sold car";
    EXPECT_EQ(parts[0]["id"], wheels);
    ASSERT_EQ(Delete("/api/purchase/", "{\"part\":" + std::to_string(wheels) + "}", token_).status, 204);
    EXPECT_EQ(Get("/api/userdata/parts/", token_).body, "[]");
    // The first sale removed the part, so repeating the request is an error and not a silent
    // success.
    EXPECT_EQ(Delete("/api/purchase/", "{\"part\":" + std::to_string(wheels) + "}", token_).status, 400)
        << "already gone";
    EXPECT_EQ(Delete("/api/purchase/", "{\"car\":" + std::to_string(wheels) + "}", token_).status, 400);
}

TEST_F(Player, CarChangeTakesTheBodiesTheGameSends) {
    const int car = Buy(token_, "car_id", 1);
    const auto id = std::to_string(car);
    // The drive-type change and the paint change, byte for byte as the game writes them.
    ASSERT_EQ(Patch("/api/userdata/car/",
                    "{\"id\":" + id + ",\"car\":0,\"parts\":[],\"data\":{\"drive_type\":3}}", token_)
                  .status,
              200);
    ASSERT_EQ(Patch("/api/userdata/car/",
                    "{\"id\":" + id +
                        ",\"car\":0,\"parts\":[],\"data\":{\"paint_color\":{\"r\":0.5,\"g\":0.25,\"b\":0.0,"
                        "\"a\":1.0}}}",
                    token_)
                  .status,
              200);
    // Each change sends only one member of data, so both have to be there now: the server merges
    // what it gets into the stored data instead of replacing it.
    auto c = Get("/api/userdata/cars/", token_).Json()[0];
    EXPECT_EQ(c["data"]["drive_type"], 3) << "the paint change kept the drive type";
    // Comparing the compact text checks the order r, g, b, a as well, and that 0.0 and 1.0 stay
    // decimals and do not turn into 0 and 1.
    EXPECT_EQ(Engine::Json::DumpCompact(c["data"]["paint_color"]), R"({"r":0.5,"g":0.25,"b":0.0,"a":1.0})");
    // An all-zero colour is a colour too.
    ASSERT_EQ(Patch("/api/userdata/car/",
                    "{\"id\":" + id +
                        ",\"car\":0,\"parts\":[],\"data\":{\"paint_color\":{\"r\":0.0,\"g\":0.0,\"b\":0.0,"
                        "\"a\":0.0}}}",
                    token_)
                  .status,
              200);
    c = Get("/api/userdata/cars/", token_).Json()[0];
    // Zero has to be stored as a value; a check that took it for a missing colour would have left
    // the alpha at 1.0.
    EXPECT_EQ(c["data"]["paint_color"]["a"], 0.0);

    // Each body is paired with the member its refusal must name, written as a dotted path for
    // nested values: a red of 2 is reported as data.paint_color.r, and a colour without alpha as
    // data.paint_color.a.
    const std::pair<std::string, const char*> refused[] = {
        {"{\"id\":" + id + ",\"data\":{}}", "data"},
        {"{\"id\":" + id + ",\"data\":{\"drive_type\":7}}", "data.drive_type"},
        {"{\"id\":" + id + ",\"data\":{\"paint_color\":{\"r\":2,\"g\":0,\"b\":0,\"a\":1}}}",
         "data.paint_color.r"},
        {"{\"id\":" + id + ",\"data\":{\"paint_color\":{\"r\":0,\"g\":0,\"b\":0}}}", "data.paint_color.a"},
        {"{\"id\":" + id + ",\"parts\":5,\"data\":{\"drive_type\":1}}", "parts"},
        {"{\"id\":999,\"data\":{\"drive_type\":1}}", "id"},
        {"{\"data\":{\"drive_type\":1}}", "id"},
    };
    for (const auto& [body, field] : refused) {
        const auto a = Patch("/api/userdata/car/", body, token_);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_TRUE(a.Json().contains(field)) << body << " -> " << a.body;
    }
    // Several refused bodies carry a drive type, among them a valid 1 next to a bad parts member,
    // so the 3 set earlier shows that none of them was applied even in part.
    EXPECT_EQ(Get("/api/userdata/cars/", token_).Json()[0]["data"]["drive_type"], 3);
}

TEST_F(Player, AnotherPlayersInstanceIdsAreRefused) {
    // This car's id is not kept. It only moves the owner's numbering along, so that the two cars
    // bought next get ids above that of the thief's single car.
    Buy(token_, "car_id", 1);
    const int victimCar = Buy(token_, "car_id", 2);
    const int victimLastCar = Buy(token_, "car_id", 3);
    const int victimPart = Buy(token_, "part_id", 46);
    const auto thief = Register("thief@example.org");
    const int thiefCar = Buy(thief, "car_id", 4);
    // Without this the test could pass or fail for the wrong reason: if the thief also had
    // something under one of these ids, the request would be about the thief's own things.
    ASSERT_LT(thiefCar, victimCar) << "the ids below are the victim's only";
    const auto mine = Get("/api/userdata/cars/", token_).body;
    // Despite its name it turns any id into text, part ids included.
    const auto car = [](int id) { return std::to_string(id); };
    // The mounting attempt uses the thief's own car, so the part is the only thing in it that
    // belongs to somebody else.
    const std::tuple<const char*, const char*, std::string> attempts[] = {
        {"DELETE", "/api/purchase/", "{\"car\":" + car(victimLastCar) + "}"},
        {"DELETE", "/api/purchase/", "{\"part\":" + car(victimPart) + "}"},
        {"POST", "/api/tune/", "{\"car\":" + car(thiefCar) + ",\"part\":" + car(victimPart) + "}"},
        {"PATCH", "/api/userdata/car/", "{\"id\":" + car(victimCar) + ",\"data\":{\"drive_type\":1}}"},
        {"POST", "/api/ghosts/",
         "{\"location\":1,\"mode\":2,\"track\":1,\"car\":" + car(victimCar) + ",\"value\":1,\"data\":\"" +
             Pack("abc") + "\"}"},
    };
    for (const auto& [verb, path, body] : attempts) {
        // The verb is copied into a std::string because == on two const char pointers would
        // compare addresses, not text.
        const std::string v = verb;
        const auto a = v == "DELETE" ? Delete(path, body, thief)
                       : v == "POST" ? Post(path, body, thief)
                                     : Patch(path, body, thief);
        EXPECT_EQ(a.status, 400) << verb << " " << path << " " << body << " -> " << a.body;
    }
    // The owner's list has to be the same text as before, so neither a sale nor a change of drive
    // type got through.
    EXPECT_EQ(Get("/api/userdata/cars/", token_).body, mine);
    // The part is still loose in the inventory: it was not sold, and not mounted either, since a
    // mounted part leaves this list.
    EXPECT_EQ(Get("/api/userdata/parts/", token_).Json().size(), 1u);
}

TEST_F(Player, RemoteSettingsAndPushTokenAnswerTheirRecords) {
    const auto config = Get("/api/remote_config/http/", token_);
    ASSERT_EQ(config.status, 200);
    // The exact text is expected, so the order of the members counts too, and the first two
    // numbers have to be written as integers.
    EXPECT_EQ(config.body, R"({"attempts":5,"timeout":5,"retry_delay":0.5})");
    EXPECT_EQ(Post("/api/push_token/", R"({"token":"device-token-1"})", token_).status, 201);
    EXPECT_EQ(Post("/api/push_token/", R"({"token":"device-token-1"})", token_).status, 201)
        << "the same token again";
    // An empty token and a number are both refused; the token has to be a text with something in
    // it.
    EXPECT_EQ(Post("/api/push_token/", R"({"token":""})", token_).status, 400);
    EXPECT_EQ(Post("/api/push_token/", R"({"token":7})", token_).status, 400);
}

}  // namespace
}  // namespace Boltwick::Server::Tests
