// The HTTP client's small JSON writer: pair bodies and the reading layout.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Json.h"
#include "http_client/Json.h"
#include "testing/LogCapture.h"

namespace Boltwick::Backend::HTTP {
namespace {

using Row = JsonValue::Row;

struct SerializeCase {
    std::vector<JsonValue> entries;
    const char* json;
};

TEST(JsonSerialize, WritesEachValueKindCompactly) {
    const SerializeCase cases[] = {
        {{"soft_money", 120}, R"({"soft_money":120})"},                       // an int32 body pair
        {{"name", "abc"}, R"({"name":"abc"})"},                               // text between quotes
        {{"flag", true}, R"({"flag":true})"},                                 // bool as a JSON literal
        {{"x", nullptr}, R"({"x":null})"},                                    // null value
        {{"ids", std::vector<std::int32_t>{1, 2, 3}}, R"({"ids":[1,2,3]})"},  // int array, no spaces
        {{"rows", std::vector<Row>{{"id", "wheel", "count", 4}}},
         R"({"rows":[{"id":"wheel","count":4}]})"},                           // array of 4-tuples
        {{"rows", std::vector<Row>{{"a", "1", "n", 1}, {"b", "2", "n", -2}}},
         R"({"rows":[{"a":"1","n":1},{"b":"2","n":-2}]})"},                   // commas between tuples only
        {{"row", Row{"id", "wheel", "count", 4}}, R"({"row":{"id":"wheel","count":4}})"},  // a single tuple
        {{"ratio", 0.5f}, R"({"ratio":0.5})"},                                // float, general form
        {{"v", 12.25f}, R"({"v":12.25})"},                                    // float keeps its digits
        {{"v", 0.1f}, R"({"v":0.1})"},                                        // 7 significant digits, not 0.100000001
        {{"v", 1500.0f}, R"({"v":1500})"},                                    // whole float without a point
        {{"n", -42}, R"({"n":-42})"},                                         // negative integer
        {{"n", std::int64_t{9007199254740993}}, R"({"n":9007199254740993})"}, // 64-bit integers exact
        {{"raw", JsonValue::Raw{"{\"k\":1}"}}, R"({"raw":{"k":1}})"},         // anything else: its text, unquoted
        {{"a", 1, "b", 2}, R"({"a":1,"b":2})"},                               // pairs in order
        {{}, "{}"},                                                           // no pairs: an empty object
        {{"ids", std::vector<std::int32_t>{}}, R"({"ids":[]})"},              // an empty array stays valid JSON
        {{"lonely"}, R"({"lonely":null})"},                                   // a key without a value gets null
        {{7, "seven"}, R"({"7":"seven"})"},                                   // a non-text key by its text form
    };
    for (const auto& c : cases) {
        const std::string json = Json::Serialize(c.entries);
        EXPECT_EQ(json, c.json);
        EXPECT_NO_THROW((void)Engine::Json::Parse(json)) << json;
    }
}

TEST(JsonSerialize, EscapesQuotesBackslashesAndControlCharacters) {
    struct Case {
        std::string text;
        const char* json;
    };
    const Case cases[] = {
        {R"(Bob "the" Builder)", R"({"username":"Bob \"the\" Builder"})"},  // quotes a user typed
        {R"(C:\garage)", R"({"username":"C:\\garage"})"},                    // backslash doubled
        {"a\nb\rc\td\be\ff", R"({"username":"a\nb\rc\td\be\ff"})"},          // the short escapes
        {std::string("x\x01y\x1f", 4), R"({"username":"x\u0001y\u001f"})"},  // other controls as \u00XX
        {"Гараж ✓ \x7f", "{\"username\":\"Гараж ✓ \x7f\"}"},                 // everything else as it is
    };
    for (const auto& c : cases) {
        const std::string json = Json::Serialize({"username", c.text});
        EXPECT_EQ(json, c.json);
        // It reads back as the very text typed.
        EXPECT_EQ(Engine::Json::Parse(json)["username"].get<std::string>(), c.text);
    }
    EXPECT_EQ(Json::Serialize({"a\"b", 1}), R"({"a\"b":1})");  // keys are escaped too
    EXPECT_EQ(Json::Serialize({"rows", Row{"q\"", "v\\", "n", 1}}), R"({"rows":{"q\"":"v\\","n":1}})");
}

TEST(JsonSerialize, FloatsUseAPointWhateverTheDeviceLanguage) {
    Engine::Application::SetDeviceLanguage(Engine::SystemLanguage::Russian);
    EXPECT_EQ(Json::Serialize({"ratio", 0.5f}), R"({"ratio":0.5})");
    EXPECT_EQ(Json::Serialize({"v", 2.5}), R"({"v":2.5})");
}

TEST(JsonSerialize, NonFiniteNumberIsWrittenAsZeroAndLogged) {
    Engine::Testing::LogCapture log;
    EXPECT_EQ(Json::Serialize({"v", std::numeric_limits<float>::quiet_NaN()}), R"({"v":0})");
    EXPECT_EQ(Json::Serialize({"v", std::numeric_limits<double>::infinity()}), R"({"v":0})");
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "not finite"), 2);
}

TEST(JsonFormat, LaysOutNestedJsonFourSpacesPerLevel) {
    EXPECT_EQ(Json::FormatJson(R"({"a":[1,2]})"), "{\n    \"a\": [\n        1,\n        2\n    ]\n}");
}

TEST(JsonFormat, CopiesStringsUnchanged) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {R"({"k":"a,b{c}[d]:e"})", "{\n    \"k\": \"a,b{c}[d]:e\"\n}"},              // layout characters inside a string
        {R"({"k":"say \"hi, you\"","n":1})", "{\n    \"k\": \"say \\\"hi, you\\\"\",\n    \"n\": 1\n}"},  // escaped quotes keep the string open
        {R"({"k":"ends in \\","n":1})", "{\n    \"k\": \"ends in \\\\\",\n    \"n\": 1\n}"},  // an escaped backslash closes it
    };
    for (const auto& c : cases) EXPECT_EQ(Json::FormatJson(c.in), c.out) << c.in;
}

TEST(JsonFormat, IndentLineWritesNothingForZeroOrLess) {
    std::string s;
    Json::IndentLine(s, 0);
    Json::IndentLine(s, -3);
    EXPECT_EQ(s, "");
    Json::IndentLine(s, 2);
    EXPECT_EQ(s, "        ");
}

}  // namespace
}  // namespace Boltwick::Backend::HTTP
