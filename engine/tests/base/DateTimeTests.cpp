/*
 * Checks TimeSpan and DateTime through their tick counts, their fields and their text. The
 * TimeSpan tests need no shared state, while the DateTime tests run in a fixture that sets the
 * global local offset in Clock before each test and resets it afterwards. Larger tests walk a
 * table of cases and compare each result with values written out by hand. Values outside the
 * supported range surface as std::out_of_range, whereas ParseExact answers bad text with an empty
 * result.
 */
#include <cmath>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/base/DateTime.h"

namespace Engine {
namespace {

// Dates convert through a fixed local offset; every test starts and ends on the defaults.
class DateTimeTest : public ::testing::Test {
protected:
    // Three hours ahead of UTC: 12:00 UTC is 15:00 local. The expected hours in the conversion and
    // file-time tests are written for this offset, so changing it means changing them too.
    void SetUp() override { Clock::SetLocalOffset(TimeSpan(3, 0, 0)); }
    // Runs even when an assertion ends the test early, so the offset cannot leak into later tests
    // of the same process.
    void TearDown() override { Clock::Reset(); }
};

// Each component is what remains after the larger units are taken out, and it carries the sign of
// the whole span. -36 h splits into -1 day and -12 hours; rounding down instead would give -2 days
// and +12 hours.
TEST(TimeSpan, ComponentsTruncateTowardZeroAndKeepTheSign) {
    struct Case {
        // Kept as raw ticks so that a row can hold a value no component constructor expresses,
        // such as the 9,999 ticks that are one short of a millisecond and must read as 0 ms.
        std::int64_t ticks;
        int days, hours, minutes, seconds, milliseconds;
    } cases[] = {
        {TimeSpan(1, 2, 3, 4, 567).Ticks(), 1, 2, 3, 4, 567},        // every component
        {-TimeSpan::FromSeconds(90).Ticks(), 0, 0, -1, -30, 0},      // -90 s is -1 min -30 s
        {-TimeSpan::FromHours(36).Ticks(), -1, -12, 0, 0, 0},        // -1.5 days
        {TimeSpan::TicksPerMillisecond - 1, 0, 0, 0, 0, 0},          // under a millisecond
        {TimeSpan(0, 23, 59, 59, 999).Ticks(), 0, 23, 59, 59, 999},  // hours stay below 24
        {TimeSpan(400, 0, 0, 0).Ticks(), 400, 0, 0, 0, 0},           // days are not capped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        const TimeSpan s(c.ticks);
        EXPECT_EQ(s.Days(), c.days);
        EXPECT_EQ(s.Hours(), c.hours);
        EXPECT_EQ(s.Minutes(), c.minutes);
        EXPECT_EQ(s.Seconds(), c.seconds);
        EXPECT_EQ(s.Milliseconds(), c.milliseconds);
    }
}

// A total expresses the whole span in one unit, unlike a component: 1 h 30 min has an Hours() of 1
// but a TotalHours() of 1.5.
TEST(TimeSpan, TotalsAreFractionalAndNegativeSpansAreNormal) {
    const TimeSpan ninetyMinutes(0, 1, 30, 0);
    EXPECT_DOUBLE_EQ(ninetyMinutes.TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(ninetyMinutes.TotalDays(), 1.5 / 24);
    EXPECT_DOUBLE_EQ(ninetyMinutes.TotalSeconds(), 5400);
    EXPECT_DOUBLE_EQ((-ninetyMinutes).TotalMilliseconds(), -5'400'000);
    // The seconds stay at -15 because the sign belongs to every component; they are not normalized
    // to 45 with a minute borrowed.
    EXPECT_EQ((TimeSpan::FromSeconds(10) - TimeSpan::FromSeconds(25)).Seconds(), -15);
    EXPECT_EQ(TimeSpan::FromSeconds(-5).Duration(), TimeSpan::FromSeconds(5));
}

// A tick is 100 ns, so a millisecond holds 10,000 ticks and a second 10,000,000. The double is
// scaled first and rounded afterwards.
TEST(TimeSpan, FromDoublesRoundToTheNearestTickAndRefuseWhatDoesNotFit) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.00004).Ticks(), 10'000);  // 10000.4 ticks
    // 10,000.6 ticks. Truncation would pass the line above but give 10,000 here, so the two
    // together pin down the rounding.
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.00006).Ticks(), 10'001);
    EXPECT_EQ(TimeSpan::FromSeconds(-0.5).Ticks(), -5'000'000);
    EXPECT_EQ(TimeSpan::FromMilliseconds(83'456).Ticks(), 834'560'000);
    // NaN compares false with both ends of a range, so a check that only asks "too small or too
    // large" would let it through to an undefined integer conversion.
    EXPECT_THROW(TimeSpan::FromSeconds(std::nan("")), std::out_of_range);
    EXPECT_THROW(TimeSpan::FromDays(1e300), std::out_of_range);
    // Signed overflow is undefined in C++, so the sum has to be checked before it is formed rather
    // than by looking at the result.
    EXPECT_THROW(TimeSpan(INT64_MAX) + TimeSpan(1), std::out_of_range);
}

// Days are set off with a point and the fraction has seven digits, one for each power of ten down
// to a tick: 500 ms are 5,000,000 ticks, written as .5000000.
TEST(TimeSpan, DefaultTextShowsDaysAndFractionsOnlyWhenPresent) {
    struct Case {
        TimeSpan span;
        const char* text;
    } cases[] = {
        {TimeSpan(0, 1, 30, 0), "01:30:00"},                  // plain
        {TimeSpan::Zero(), "00:00:00"},                       // zero
        {-TimeSpan(1, 2, 3, 4, 500), "-1.02:03:04.5000000"},  // every part
        {TimeSpan(1), "00:00:00.0000001"},                    // one tick
    };
    for (const auto& c : cases) EXPECT_EQ(c.span.ToString(), c.text);
}

// Ticks count from the start of year 1. The leap-day row is 738,944 whole days plus 47,109
// seconds, which is 13:05:09.
TEST_F(DateTimeTest, CalendarFieldsOfKnownDates) {
    struct Case {
        DateTime date;
        std::int64_t ticks;
        // Days of the week count from Sunday as 0, so the Thursday of the Unix origin is 4 and the
        // Monday that opens year 1 is 1.
        int year, month, day, hour, minute, second, dayOfWeek;
    } cases[] = {
        {DateTime::MinValue(), 0, 1, 1, 1, 0, 0, 0, 1},                            // the minimum
        {DateTime(1601, 1, 1), DateTime::FileTimeOffset, 1601, 1, 1, 0, 0, 0, 1},  // file-time origin
        {DateTime(1970, 1, 1), DateTime::UnixEpochTicks, 1970, 1, 1, 0, 0, 0, 4},  // Unix origin
        {DateTime(2024, 2, 29, 13, 5, 9), 638'448'087'090'000'000, 2024, 2, 29, 13, 5, 9, 4},  // leap day
        {DateTime::MaxValue(), DateTime::MaxTicks, 9999, 12, 31, 23, 59, 59, 5},               // the maximum
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(c.date.Ticks(), c.ticks);
        EXPECT_EQ(c.date.Year(), c.year);
        EXPECT_EQ(c.date.Month(), c.month);
        EXPECT_EQ(c.date.Day(), c.day);
        EXPECT_EQ(c.date.Hour(), c.hour);
        EXPECT_EQ(c.date.Minute(), c.minute);
        EXPECT_EQ(c.date.Second(), c.second);
        EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek);
    }
    // A day the month lacks is refused, not carried over into 1 March.
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(2024, 13, 1), std::out_of_range);
}

// The start lies 30 seconds before midnight so that adding 45.5 seconds has to carry through
// minute, hour and day, ending at 00:00:15.500 on the 11th.
TEST_F(DateTimeTest, ArithmeticKeepsTheKindAndRefusesToLeaveTheRange) {
    const DateTime start(2024, 3, 10, 23, 59, 30, DateTimeKind::Utc);
    const DateTime later = start.AddSeconds(45.5);
    EXPECT_EQ(later, DateTime(2024, 3, 11, 0, 0, 15, 500, DateTimeKind::Utc));
    // Needs its own check because equality looks at the ticks alone; the comparison with an
    // unspecified date further down holds although the kinds differ.
    EXPECT_EQ(later.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(later - start, TimeSpan::FromSeconds(45.5));
    EXPECT_EQ(start - later, TimeSpan::FromSeconds(-45.5));
    EXPECT_EQ(later.Date(), DateTime(2024, 3, 11, 0, 0, 0, DateTimeKind::Utc));
    EXPECT_EQ(later.TimeOfDay(), TimeSpan(0, 0, 0, 15, 500));
    EXPECT_EQ(start + TimeSpan(1, 0, 0, 0), DateTime(2024, 3, 11, 23, 59, 30));
    // The minimum is tick 0, so one second back would be a negative count.
    EXPECT_THROW(DateTime::MinValue().AddSeconds(-1), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_THROW(DateTime::MinValue().AddDays(std::nan("")), std::out_of_range);
}

// The kind decides whether the offset is applied, and WithKind relabels a time without moving its
// ticks. The same wall time of 12:00 therefore becomes 15:00 when read as UTC and 9:00 when read
// as local.
TEST_F(DateTimeTest, KindConversionsUseTheLocalOffset) {
    const DateTime wall(2024, 6, 1, 12, 0, 0);
    EXPECT_EQ(wall.WithKind(DateTimeKind::Utc).ToLocalTime(), DateTime(2024, 6, 1, 15, 0, 0));
    EXPECT_EQ(wall.WithKind(DateTimeKind::Local).ToUniversalTime(), DateTime(2024, 6, 1, 9, 0, 0));
    // An unspecified time is local when going to UTC and UTC when going to local.
    EXPECT_EQ(wall.ToUniversalTime(), DateTime(2024, 6, 1, 9, 0, 0));
    EXPECT_EQ(wall.ToLocalTime(), DateTime(2024, 6, 1, 15, 0, 0));
    // The comparisons above ignore the kind, so a conversion that moved the ticks but kept the old
    // label would pass without these two checks.
    EXPECT_EQ(wall.ToLocalTime().Kind(), DateTimeKind::Local);
    EXPECT_EQ(wall.ToUniversalTime().Kind(), DateTimeKind::Utc);
    // The ends of the range stop there instead of failing.
    EXPECT_EQ(DateTime::MinValue().WithKind(DateTimeKind::Local).ToUniversalTime(), DateTime::MinValue());
    // MaxValue has no kind and so counts as UTC; adding three hours would pass the end and the
    // result is held at the maximum. Arithmetic such as AddTicks throws in the same position.
    EXPECT_EQ(DateTime::MaxValue().ToLocalTime(), DateTime::MaxValue());
}

// A file time is the tick count less the ticks up to 1601. For the date below,
// 638,448,087,090,000,000 - 504,911,232,000,000,000 gives 133,536,855,090,000,000.
TEST_F(DateTimeTest, FileTimesCountFrom1601Utc) {
    const DateTime origin = DateTime::FromFileTimeUtc(0);
    EXPECT_EQ(origin, DateTime(1601, 1, 1));
    EXPECT_EQ(origin.Kind(), DateTimeKind::Utc);

    const DateTime utc(2024, 2, 29, 13, 5, 9, DateTimeKind::Utc);
    const std::int64_t fileTime = utc.ToFileTimeUtc();
    EXPECT_EQ(fileTime, 133'536'855'090'000'000);  // above 2^53: must stay an exact integer
    EXPECT_EQ(DateTime::FromFileTimeUtc(fileTime), utc);
    // Unspecified counts as UTC; local is turned into UTC first (offset +3 h).
    EXPECT_EQ(utc.WithKind(DateTimeKind::Unspecified).ToFileTimeUtc(), fileTime);
    // 16:05:09 local less three hours is 13:05:09 UTC, the same instant as above.
    EXPECT_EQ(DateTime(2024, 2, 29, 16, 5, 9, DateTimeKind::Local).ToFileTimeUtc(), fileTime);

    // One day before the origin would give a negative file time, which is refused in this
    // direction as well as when reading.
    EXPECT_THROW(DateTime(1600, 12, 31, 0, 0, 0, DateTimeKind::Utc).ToFileTimeUtc(), std::out_of_range);
    EXPECT_THROW(DateTime::FromFileTimeUtc(-1), std::out_of_range);
    // Adding the 1601 offset to this value would overflow 64 bits, so the limit must be tested
    // before the addition.
    EXPECT_THROW(DateTime::FromFileTimeUtc(INT64_MAX), std::out_of_range);
}

// The hour is in 24-hour form even with a designator, which only has to agree with it and never
// shifts it: "13 ... PM" is 13:00, while "01 ... PM" is refused instead of being read as 13:00.
TEST_F(DateTimeTest, ParseExactAcceptsOnlyTheTwoFormats) {
    constexpr const char* plain = "MM/dd/yyyy HH:mm:ss";
    constexpr const char* withDesignator = "MM/dd/yyyy HH:mm:ss tt";
    struct Case {
        const char* text;
        const char* format;
        bool ok;
        // Left at the default in rows that must fail, where it is not compared.
        DateTime expected;
    } cases[] = {
        {"02/29/2024 13:05:09", plain, true, DateTime(2024, 2, 29, 13, 5, 9)},              // 24-hour form
        {"02/29/2024 13:05:09 PM", withDesignator, true, DateTime(2024, 2, 29, 13, 5, 9)},  // PM agrees
        {"01/01/2024 00:00:00 AM", withDesignator, true, DateTime(2024, 1, 1)},             // midnight is AM
        {"01/01/2024 12:00:00 PM", withDesignator, true, DateTime(2024, 1, 1, 12, 0, 0)},   // noon is PM
        {"02/29/2024 13:05:09 AM", withDesignator, false, {}},      // AM disagrees with 13
        {"01/01/2024 01:00:00 PM", withDesignator, false, {}},      // PM disagrees with 01
        {"01/01/2024 12:00:00 AM", withDesignator, false, {}},      // 12 is not an AM hour in 24-hour form
        {"01/01/2024 10:00:00 pm", withDesignator, false, {}},      // designator is case-sensitive
        {"02/29/2024 13:05:09 PM", plain, false, {}},               // designator where none is expected
        {"02/29/2024 13:05:09", withDesignator, false, {}},         // designator missing
        {"2/29/2024 13:05:09", plain, false, {}},                   // one-digit month
        {"02/29/2024  13:05:09", plain, false, {}},                 // two spaces
        {"02/29/2024 13:05:09 ", plain, false, {}},                 // trailing space
        {"02-29-2024 13:05:09", plain, false, {}},                  // other separators
        {"02/30/2024 13:05:09", plain, false, {}},                  // no such day
        {"02/29/2023 13:05:09", plain, false, {}},                  // not a leap year
        {"13/01/2024 13:05:09", plain, false, {}},                  // month 13
        {"01/01/2024 24:00:00", plain, false, {}},                  // hour 24
        {"01/01/2024 23:60:00", plain, false, {}},                  // minute 60
        {"01/01/0000 00:00:00", plain, false, {}},                  // year 0
        {"01/01/2024 1a:00:00", plain, false, {}},                  // not a digit
        {"", plain, false, {}},                                     // empty
        {"2024-01-01 00:00:00", "yyyy-MM-dd HH:mm:ss", false, {}},  // other formats are not supported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " | " + c.format);
        const auto parsed = DateTime::ParseExact(c.text, c.format);
        // Fatal on purpose: going on after a mismatch could dereference an empty result below.
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (c.ok) {
            EXPECT_EQ(*parsed, c.expected);
            // The text names no time zone, so the parsed date must not claim to be UTC or local.
            EXPECT_EQ(parsed->Kind(), DateTimeKind::Unspecified);
        }
    }
}

// The format has no place for fractions of a second, so every date here falls on a whole second;
// one with a fraction could not come back equal.
TEST_F(DateTimeTest, DefaultTextParsesBack) {
    const DateTime dates[] = {DateTime(2024, 2, 29, 13, 5, 9), DateTime::MinValue(),
                              DateTime(9999, 12, 31, 23, 59, 59)};
    EXPECT_EQ(DateTime(2024, 2, 29, 13, 5, 9).ToString(), "02/29/2024 13:05:09");
    EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
    // Compares the optional itself with the date: an empty result is unequal to any date, so a
    // failed parse is reported without being dereferenced.
    for (const DateTime& d : dates) EXPECT_EQ(DateTime::ParseExact(d.ToString(), "MM/dd/yyyy HH:mm:ss"), d);
}

}  // namespace
}  // namespace Engine
