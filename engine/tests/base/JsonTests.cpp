/*
 * Checks the JSON layer with small records: how values become text, how text becomes records again
 * and which input is refused. The records supply to_json and from_json functions that pass each
 * field to Write or Read under its key. The tests then go through ToValue and Dump in one
 * direction and Parse or ParseRecord in the other. Floats are compared by their bits, and read
 * errors by the path of the member at fault.
 */
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Json.h"
#include "testing/LogCapture.h"

namespace JsonTestRecords {

// The fixed underlying type sets the range a stored number may have, and makes a value without an
// enumerator, such as 7, legal to hold.
enum class Gear : std::int32_t { Reverse = -1, Neutral = 0, First = 1 };

struct Empty {};
// Writes nothing, yet the record must still appear as {} in the dump and not as null.
void to_json(Engine::Json::Value&, const Empty&) {}
void from_json(const Engine::Json::Value&, Empty&) {}

struct Wheel {
    float grip = 1.0f;
    std::string name;
};
// These functions stay in the record's own namespace, where argument-dependent lookup finds them.
void to_json(Engine::Json::Value& j, const Wheel& w) {
    Engine::Json::Write(j, "grip", w.grip);
    Engine::Json::Write(j, "name", w.name);
}
void from_json(const Engine::Json::Value& j, Wheel& w) {
    Engine::Json::Read(j, "grip", w.grip);
    Engine::Json::Read(j, "name", w.name);
}

// Covers the kinds of field the layer handles. The nonzero initial values of count and speed let a
// test tell a field that was left alone from one that was reset to zero.
struct Car {
    std::int32_t count = 5;
    std::int64_t savedAt = 0;
    float speed = 0.5f;
    bool owned = false;
    Gear gear = Gear::Neutral;
    std::vector<float> ratios;
    std::vector<Wheel> wheels;
    Wheel spare;
    Empty extras;
};
// The order of these calls is the order of the members in the text, which the dump test compares
// literally.
void to_json(Engine::Json::Value& j, const Car& c) {
    using Engine::Json::Write;
    Write(j, "count", c.count);
    Write(j, "savedAt", c.savedAt);
    Write(j, "speed", c.speed);
    Write(j, "owned", c.owned);
    Write(j, "gear", c.gear);
    Write(j, "ratios", c.ratios);
    Write(j, "wheels", c.wheels);
    Write(j, "spare", c.spare);
    Write(j, "extras", c.extras);
}
// The keys must match those in to_json. A mistyped key would raise no error, since a missing
// member just leaves its field as it was.
void from_json(const Engine::Json::Value& j, Car& c) {
    using Engine::Json::Read;
    Read(j, "count", c.count);
    Read(j, "savedAt", c.savedAt);
    Read(j, "speed", c.speed);
    Read(j, "owned", c.owned);
    Read(j, "gear", c.gear);
    Read(j, "ratios", c.ratios);
    Read(j, "wheels", c.wheels);
    Read(j, "spare", c.spare);
    Read(j, "extras", c.extras);
}

}  // namespace JsonTestRecords

namespace Engine {
namespace {

using JsonTestRecords::Car;
using JsonTestRecords::Gear;
using JsonTestRecords::Wheel;

// The text is the shortest that identifies the float, not the double it widens to, and it has a
// point or an exponent so that it still reads as a floating-point number.
TEST(Json, FloatsAreShortestWithAPointOrExponentAndReadBackBitForBit) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0.0"},  // zero keeps a point
        {0.5f, "0.5"},
        {1.0f, "1.0"},  // whole values keep ".0"
        {0.1f, "0.1"},  // not 0.10000000149011612
        {-2.5f, "-2.5"},
        {16777216.0f, "16777216.0"},                           // 2^24
        {123456.79f, "123456.79"},                             // needs 8 digits to round-trip
        {1e20f, "1e+20"},                                      // exponent form
        {std::numeric_limits<float>::max(), "3.4028235e+38"},  // the largest float
        {std::numeric_limits<float>::denorm_min(), "1e-45"},   // the smallest subnormal
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = Json::DumpCompact(Json::FloatValue(c.value));
        EXPECT_EQ(text, c.text);
        float back = 0;
        Json::FromValue(Json::Parse(text), back, "f");
        // Bits are compared because == treats 0.0 and -0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(c.value));
    }
}

TEST(Json, RandomFloatBitPatternsRoundTripExactly) {
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 rng(12345);
    int checked = 0;
    while (checked < 20000) {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        // About one pattern in 256 is an infinity or NaN. These are skipped without being counted,
        // so the loop still checks 20,000 finite values.
        if (!std::isfinite(f)) continue;
        ++checked;
        const std::string text = Json::DumpCompact(Json::FloatValue(f));
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        float back = 0;
        Json::FromValue(Json::Parse(text), back, "f");
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(f)) << text;
    }
}

TEST(Json, NonFiniteFloatsAreWrittenAsZeroAndLogged) {
    // Must exist before the writes so that it sees their warnings.
    Testing::LogCapture log;
    for (float f : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity()}) {
        Json::Value object = Json::Value::object();
        Json::Write(object, "speed", f);
        EXPECT_EQ(Json::DumpCompact(object), "{\"speed\":0.0}");
    }
    // One warning for each of the three values, naming the member, so that the zero in the text
    // can be traced.
    EXPECT_EQ(log.Count(LogType::Warning, "speed"), 3);
}

// As a double, 9007199254740993 would turn into 9007199254740992, so neither writing nor reading
// may pass through floating point.
TEST(Json, SixtyFourBitIntegersStayExact) {
    for (std::int64_t v :
         {std::int64_t{9007199254740993},  // 2^53 + 1: a double would lose it
          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}) {
        SCOPED_TRACE(v);
        Json::Value object = Json::Value::object();
        Json::Write(object, "v", v);
        const std::string text = Json::DumpCompact(object);
        EXPECT_EQ(text, "{\"v\":" + std::to_string(v) + "}");
        std::int64_t back = 0;
        Json::Read(Json::Parse(text), "v", back);
        EXPECT_EQ(back, v);
    }
}

TEST(Json, RecordsDumpInDeclarationOrderIndentedOrCompact) {
    Car car;
    car.savedAt = 133'536'855'090'000'000;
    car.gear = static_cast<Gear>(7);  // no enumerator: the value is kept
    car.ratios = {3.5f, 0.1f};
    car.wheels = {{0.75f, "front"}};
    // One dump covers nested records, lists and an empty record, so a change in order or number
    // form anywhere shows up in the literal below.
    const Json::Value json = Json::ToValue(car);
    EXPECT_EQ(Json::DumpCompact(json),
              "{\"count\":5,\"savedAt\":133536855090000000,\"speed\":0.5,\"owned\":false,\"gear\":7,"
              "\"ratios\":[3.5,0.1],\"wheels\":[{\"grip\":0.75,\"name\":\"front\"}],"
              "\"spare\":{\"grip\":1.0,\"name\":\"\"},\"extras\":{}}");
    EXPECT_EQ(Json::Dump(Json::ToValue(Wheel{})), "{\n    \"grip\": 1.0,\n    \"name\": \"\"\n}");
    // An empty list is written as [].
    EXPECT_EQ(Json::DumpCompact(Json::ToValue(Car{})["ratios"]), "[]");

    const Car back = Json::ParseRecord<Car>(Json::Dump(json));
    EXPECT_EQ(back.savedAt, car.savedAt);
    EXPECT_EQ(back.gear, static_cast<Gear>(7));
    EXPECT_EQ(back.ratios, car.ratios);
    // Fatal, since the next lines index the first element.
    ASSERT_EQ(back.wheels.size(), 1u);
    EXPECT_EQ(back.wheels[0].name, "front");
    EXPECT_EQ(back.wheels[0].grip, 0.75f);
}

TEST(Json, MissingNullAndUnknownMembersLeaveFieldsAtTheirInitialValues) {
    // The empty "spare" object is present but has no members, so the wheel inside keeps its own
    // initial values too.
    const Car car =
        Json::ParseRecord<Car>(R"({"owned": true, "speed": null, "unknown": [1, 2], "spare": {}})");
    EXPECT_TRUE(car.owned);
    EXPECT_EQ(car.count, 5);     // missing
    EXPECT_EQ(car.speed, 0.5f);  // null
    EXPECT_EQ(car.spare.grip, 1.0f);
    EXPECT_EQ(Json::ParseRecord<Car>("\xEF\xBB\xBF{}").count, 5);  // a byte-order mark is allowed
}

// Paths join members with a point and give list positions in brackets, counted from 0. In
// "wheels[1].name" the first element is an empty object, which is valid, so the error must name
// the second.
TEST(Json, AMemberOfTheWrongTypeFailsTheWholeReadNamingIt) {
    struct Case {
        const char* text;
        const char* path;  // the member the error must name
    } cases[] = {
        {R"({"count": "5"})", "count"},                          // text for a number
        {R"({"count": 1.5})", "count"},                          // a fraction for an integer
        {R"({"count": 4294967296})", "count"},                   // beyond int32
        {R"({"count": true})", "count"},                         // a bool is not a number
        {R"({"owned": 1})", "owned"},                            // a number is not a bool
        {R"({"speed": "fast"})", "speed"},                       // text for a float
        {R"({"speed": 1e300})", "speed"},                        // overflows a float
        {R"({"ratios": {}})", "ratios"},                         // an object for a list
        {R"({"ratios": [1, "a"]})", "ratios[1]"},                // a bad element
        {R"({"spare": []})", "spare"},                           // a list for a record
        {R"({"spare": {"grip": "x"}})", "spare.grip"},           // inside a record
        {R"({"wheels": [{}, {"name": 3}]})", "wheels[1].name"},  // inside a record in a list
        {R"({"gear": 2147483648})", "gear"},                     // beyond the enumeration's type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Caught by hand because EXPECT_THROW checks only the type, while the path and the message
        // matter here.
        try {
            (void)Json::ParseRecord<Car>(c.text);
            ADD_FAILURE() << "no error";
        } catch (const Json::Error& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos);
        }
    }
    // 3.0 has no fraction and is accepted, while 1.5 in the table is refused: the value decides,
    // not the way it is written.
    EXPECT_EQ(Json::ParseRecord<Car>(R"({"count": 3.0})").count, 3);  // an integral float fits
}

// The whole text must be one value, so "{} x" fails on what follows the object.
TEST(Json, BadTextAndNonObjectsAreErrors) {
    for (const char* text : {"", "{", "{\"a\":}", "[1,]", "{} x", "NaN"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(Json::Parse(text), Json::Error);
    }
    // Valid JSON, but a record can only be read from an object.
    EXPECT_THROW(Json::ParseRecord<Car>("[]"), Json::Error);
    EXPECT_THROW(Json::ParseRecord<Car>("3"), Json::Error);
}

// The byte FF cannot occur in UTF-8. It comes out as EF BF BD, the replacement character U+FFFD,
// so one bad text does not stop the whole dump.
TEST(Json, InvalidUtf8InTextsIsReplacedWhenDumping) {
    Json::Value object = Json::Value::object();
    Json::Write(object, "name", std::string("ab\xFF"));
    EXPECT_EQ(Json::DumpCompact(object), "{\"name\":\"ab\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace Engine
