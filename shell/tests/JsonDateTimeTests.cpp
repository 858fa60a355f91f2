/*
 * Checks how an engine date is stored as a signed 64-bit count and read back. JsonDateTime takes a
 * DateTime, keeps 100 ns ticks since 1601-01-01 UTC in Value, and converts to a DateTime, to text
 * or to JSON. The two table tests cover the conversion in both directions and counts past both
 * ends of the date range; the last two cover the text form and the JSON number. The first test
 * changes the clock's local offset and resets it when done.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"
#include "engine/base/Json.h"
#include "shell/JsonDateTime.h"

namespace {

using Boltwick::Save::JsonDateTime;
using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::TimeSpan;

constexpr std::int64_t kNewYear2025 = 133'801'632'000'000'000;  // 2025-01-01 00:00 UTC
constexpr std::int64_t kMinCount = -504'911'232'000'000'000;     // 0001-01-01 00:00
constexpr std::int64_t kMaxCount = 2'650'467'743'999'999'999;    // 9999-12-31 23:59:59.9999999

TEST(JsonDateTime, DatesBecomeUtcFileTimesAndBack) {
    // Fixes the local zone at UTC+2, so that 02:00 local becomes 00:00 UTC on any machine.
    Engine::Clock::SetLocalOffset(TimeSpan(2, 0, 0));
    struct Row {
        const char* what;
        DateTime date;
        std::int64_t count;
        DateTime back;  // always UTC
    } rows[] = {
        {"the file-time origin", DateTime(1601, 1, 1, 0, 0, 0, DateTimeKind::Utc), 0,
         DateTime(1601, 1, 1, 0, 0, 0, DateTimeKind::Utc)},
        {"an unspecified time counts as UTC", DateTime(2025, 1, 1), kNewYear2025,
         DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc)},
        {"a local time is turned into UTC first", DateTime(2025, 1, 1, 2, 0, 0, DateTimeKind::Local), kNewYear2025,
         DateTime(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc)},
        {"one tick after the origin", DateTime(DateTime::FileTimeOffset + 1, DateTimeKind::Utc), 1,
         DateTime(DateTime::FileTimeOffset + 1, DateTimeKind::Utc)},
        {"before 1601 the count is negative", DateTime::MinValue(), kMinCount,
         DateTime::MinValue().WithKind(DateTimeKind::Utc)},
        {"the last date", DateTime::MaxValue().WithKind(DateTimeKind::Utc), kMaxCount,
         DateTime::MaxValue().WithKind(DateTimeKind::Utc)},
    };
    for (const auto& row : rows) {
        const JsonDateTime saved = row.date;
        EXPECT_EQ(saved.Value, row.count) << row.what;
        // Reading back yields UTC whatever kind went in, so the kind is checked apart from the
        // ticks.
        const DateTime read = saved;
        EXPECT_EQ(read.Ticks(), row.back.Ticks()) << row.what;
        EXPECT_EQ(read.Kind(), DateTimeKind::Utc) << row.what;
    }
    Engine::Clock::Reset();
}

// Counts one step outside the range and at the limits of the 64-bit type must both clamp. The
// largest would overflow if the 1601 offset were added before the bounds were checked.
TEST(JsonDateTime, CountsBeyondTheEnginesDatesReadAsTheNearestEnd) {
    struct Row {
        std::int64_t count;
        DateTime expected;
    } rows[] = {
        {kMinCount - 1, DateTime::MinValue()},
        {std::numeric_limits<std::int64_t>::min(), DateTime::MinValue()},
        {kMaxCount + 1, DateTime::MaxValue()},
        {std::numeric_limits<std::int64_t>::max(), DateTime::MaxValue()},
    };
    for (const auto& row : rows) EXPECT_EQ(JsonDateTime(row.count).ToDateTime(), row.expected) << row.count;
}

TEST(JsonDateTime, TextIsTheDatesDefaultText) {
    EXPECT_EQ(JsonDateTime(0).ToString(), "01/01/1601 00:00:00");
    const std::string text = JsonDateTime(DateTime(2025, 6, 1, 12, 34, 56, DateTimeKind::Utc));
    EXPECT_EQ(text, "06/01/2025 12:34:56");
}

TEST(JsonDateTime, TheCountIsExactInTheJsonText) {
    // 2^53 + 1: a double would turn it into 2^53.
    const std::string text = "{\n    \"Value\": 9007199254740993\n}";
    const auto read = Engine::Json::ParseRecord<JsonDateTime>(text);
    EXPECT_EQ(read.Value, 9'007'199'254'740'993);
    // Dumping must give the same text again, indentation included, so the digits survive both
    // reading and writing.
    EXPECT_EQ(Engine::Json::Dump(Engine::Json::ToValue(read)), text);
    EXPECT_EQ(Engine::Json::Dump(Engine::Json::ToValue(JsonDateTime())), "{\n    \"Value\": 0\n}");
}

}  // namespace
