/*
 * Converts between 100-ns tick counts and calendar fields, and does overflow-checked arithmetic on
 * durations and dates. A date built from fields goes through a day number counted from 1970 and is
 * stored as ticks from 0001-01-01; year, month and day are worked out again from the ticks when
 * asked for. The Add methods all end in AddTicks, which throws outside the range, while the two
 * local-time conversions ask Clock for an offset and clamp. Parsing answers bad text with nullopt.
 */
#include "engine/base/DateTime.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/base/Clock.h"

namespace Engine {
namespace {

// Joins the two day counts: the civil functions put zero at 1970, ticks put it at year 1. 719,162
// times TicksPerDay is exactly DateTime::UnixEpochTicks.
constexpr std::int64_t DaysTo1970 = 719'162;  // 0001-01-01 to 1970-01-01

[[noreturn]] void OutOfRange(const char* what) {
    throw std::out_of_range(what);
}

// Scaled double to ticks, rounded half away from zero; NaN and out-of-range values throw.
std::int64_t ToTicks(double value, double scale, const char* what) {
    // NaN survives the rounding and fails both comparisons below, so the negated test rejects it
    // too. The test has to come before the cast, which is undefined for a double that does not
    // fit. With a scale of TicksPerSecond, 1.5 gives 15,000,000.
    const double ticks = std::round(value * scale);
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!(ticks > -9223372036854775808.0 && ticks < 9223372036854775808.0)) OutOfRange(what);
    return static_cast<std::int64_t>(ticks);
}

std::int64_t CheckedAdd(std::int64_t a, std::int64_t b, const char* what) {
    std::int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) OutOfRange(what);
    return r;
}

// Days since 1970-01-01 of a proleptic Gregorian date (after H. Hinnant's civil algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March so that the leap day falls at its end; January and February
    // belong to the year before.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, 1 March being 0. The fraction (153 * k + 2) / 5 gives the days
    // before the k-th month: 0, 31, 61 and so on.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01, era 4 gives 584,388
    // and doe is 135,080, which sum to 719,468 and leave 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365, otherwise the last day of a leap cycle would
    // land in the next year: doe 1460 becomes 1459 and stays in year 3.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// Time-zone shifts stop at the ends of the range instead of failing.
std::int64_t ClampTicks(std::int64_t ticks, std::int64_t shift) {
    std::int64_t r = 0;
    // On overflow r has wrapped and its sign means nothing, so the sign of the shift tells which
    // end was passed.
    if (__builtin_add_overflow(ticks, shift, &r)) r = shift < 0 ? 0 : DateTime::MaxTicks;
    return r < 0 ? 0 : (r > DateTime::MaxTicks ? DateTime::MaxTicks : r);
}

Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - DaysTo1970);
}

// Parses exactly two ASCII digits at text[pos].
std::optional<int> TwoDigits(std::string_view text, std::size_t pos) {
    // Reads two characters without a bounds check; ParseExact fixes the length of the text before
    // calling.
    const char a = text[pos], b = text[pos + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

}  // namespace

// ---- TimeSpan ----

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    const std::int64_t parts[][2] = {{days, TicksPerDay},
                                     {hours, TicksPerHour},
                                     {minutes, TicksPerMinute},
                                     {seconds, TicksPerSecond},
                                     {milliseconds, TicksPerMillisecond}};
    std::int64_t total = 0;
    // Parts may exceed their usual ranges and differ in sign: 1 hour and 90 minutes make 2:30:00.
    // The total is checked after each part, so a partial sum past the range throws even if a later
    // part would bring it back.
    for (const auto& part : parts) {
        std::int64_t scaled = 0;
        if (__builtin_mul_overflow(part[0], part[1], &scaled) ||
            __builtin_add_overflow(total, scaled, &total))
            OutOfRange("TimeSpan: components out of range");
    }
    ticks_ = total;
}

TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(ToTicks(days, static_cast<double>(TicksPerDay), "TimeSpan::FromDays"));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(ToTicks(hours, static_cast<double>(TicksPerHour), "TimeSpan::FromHours"));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(ToTicks(minutes, static_cast<double>(TicksPerMinute), "TimeSpan::FromMinutes"));
}
TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(ToTicks(seconds, static_cast<double>(TicksPerSecond), "TimeSpan::FromSeconds"));
}
TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return TimeSpan(
        ToTicks(milliseconds, static_cast<double>(TicksPerMillisecond), "TimeSpan::FromMilliseconds"));
}

TimeSpan TimeSpan::Duration() const {
    if (ticks_ == std::numeric_limits<std::int64_t>::min()) OutOfRange("TimeSpan::Duration");
    return TimeSpan(ticks_ < 0 ? -ticks_ : ticks_);
}

TimeSpan TimeSpan::operator+(TimeSpan other) const {
    return TimeSpan(CheckedAdd(ticks_, other.ticks_, "TimeSpan: sum out of range"));
}

TimeSpan TimeSpan::operator-(TimeSpan other) const {
    // Subtracts directly rather than adding a negated operand, because the most negative span
    // cannot be negated although -1 minus it still fits.
    std::int64_t r = 0;
    if (__builtin_sub_overflow(ticks_, other.ticks_, &r)) OutOfRange("TimeSpan: difference out of range");
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-() const {
    if (ticks_ == std::numeric_limits<std::int64_t>::min()) OutOfRange("TimeSpan: negation out of range");
    return TimeSpan(-ticks_);
}

std::string TimeSpan::ToString() const {
    // Work on the magnitude as unsigned so the most negative span prints too.
    const bool negative = ticks_ < 0;
    // Unsigned wrap-around turns -2^63 into 2^63. For -90 s, t is 900,000,000, which prints as
    // "-00:01:30".
    const std::uint64_t t =
        negative ? 0 - static_cast<std::uint64_t>(ticks_) : static_cast<std::uint64_t>(ticks_);
    const std::uint64_t days = t / TicksPerDay;
    const std::uint64_t hours = t / TicksPerHour % 24;
    const std::uint64_t minutes = t / TicksPerMinute % 60;
    const std::uint64_t seconds = t / TicksPerSecond % 60;
    const std::uint64_t fraction = t % TicksPerSecond;
    std::string out = negative ? "-" : "";
    if (days != 0) out += fmt::format("{}.", days);
    out += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (fraction != 0) out += fmt::format(".{:07}", fraction);
    return out;
}

// ---- DateTime ----

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind) {
    if (ticks < 0 || ticks > MaxTicks) OutOfRange("DateTime: ticks out of range");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
    : DateTime(year, month, day, hour, minute, second, 0, kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // DaysInMonth throws for a bad year or month, so once this line is passed all three date
    // fields are valid and the unsigned casts below keep their values.
    if (day < 1 || day > DaysInMonth(year, month)) OutOfRange("DateTime: day out of range");
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        OutOfRange("DateTime: time of day out of range");
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + DaysTo1970;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour +
             minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond +
             millisecond * TimeSpan::TicksPerMillisecond;
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

DateTime DateTime::Date() const {
    return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay, kind_);
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    if (year < 1 || year > 9999) OutOfRange("DateTime: year out of range");
    if (month < 1 || month > 12) OutOfRange("DateTime: month out of range");
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    const std::int64_t r = CheckedAdd(ticks_, ticks, "DateTime: result out of range");
    if (r < 0 || r > MaxTicks) OutOfRange("DateTime: result out of range");
    return DateTime(r, kind_);
}

DateTime DateTime::Add(TimeSpan span) const {
    return AddTicks(span.Ticks());
}
DateTime DateTime::AddMilliseconds(double v) const {
    return AddTicks(
        ToTicks(v, static_cast<double>(TimeSpan::TicksPerMillisecond), "DateTime::AddMilliseconds"));
}
DateTime DateTime::AddSeconds(double v) const {
    return AddTicks(ToTicks(v, static_cast<double>(TimeSpan::TicksPerSecond), "DateTime::AddSeconds"));
}
DateTime DateTime::AddMinutes(double v) const {
    return AddTicks(ToTicks(v, static_cast<double>(TimeSpan::TicksPerMinute), "DateTime::AddMinutes"));
}
DateTime DateTime::AddHours(double v) const {
    return AddTicks(ToTicks(v, static_cast<double>(TimeSpan::TicksPerHour), "DateTime::AddHours"));
}
DateTime DateTime::AddDays(double v) const {
    return AddTicks(ToTicks(v, static_cast<double>(TimeSpan::TicksPerDay), "DateTime::AddDays"));
}

DateTime DateTime::WithKind(DateTimeKind kind) const {
    return DateTime(ticks_, kind);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // An unspecified time is read as local here. With an offset of +2 hours, 01:00 on the first
    // day would come to minus one hour and is clamped to 0.
    return DateTime(ClampTicks(ticks_, -Clock::UtcOffsetForLocal(*this).Ticks()), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // An unspecified time is read as UTC here, unlike in ToUniversalTime, so it is relabelled
    // before the clock is asked for the offset.
    const DateTime utc(ticks_, DateTimeKind::Utc);
    return DateTime(ClampTicks(ticks_, Clock::UtcOffsetAt(utc).Ticks()), DateTimeKind::Local);
}

std::int64_t DateTime::ToFileTimeUtc() const {
    // Only a local time is converted: ToUniversalTime would also shift an unspecified one, which
    // counts as UTC here.
    const std::int64_t utcTicks = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    if (utcTicks < FileTimeOffset) OutOfRange("DateTime::ToFileTimeUtc: before 1601");
    return utcTicks - FileTimeOffset;
}

DateTime DateTime::FromFileTimeUtc(std::int64_t fileTime) {
    // Compares against MaxTicks minus the offset so that the addition below cannot overflow.
    if (fileTime < 0 || fileTime > MaxTicks - FileTimeOffset)
        OutOfRange("DateTime::FromFileTimeUtc: out of range");
    return DateTime(fileTime + FileTimeOffset, DateTimeKind::Utc);
}

std::string DateTime::ToString() const {
    // Fractions of a second and the kind are not written, so parsing the text back gives a whole
    // second of unspecified kind.
    const Civil c = CivilOf(ticks_);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.month, c.day, c.year, Hour(), Minute(),
                       Second());
}

std::optional<DateTime> DateTime::ParseExact(std::string_view text, std::string_view format) {
    const bool withDesignator = format == "MM/dd/yyyy HH:mm:ss tt";
    if (!withDesignator && format != "MM/dd/yyyy HH:mm:ss") return std::nullopt;
    // The exact length makes every fixed index below valid: 19 characters, or 22 with a space and
    // the designator.
    if (text.size() != (withDesignator ? 22u : 19u)) return std::nullopt;
    // Separators at fixed places: MM/dd/yyyy HH:mm:ss
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const auto month = TwoDigits(text, 0), day = TwoDigits(text, 3);
    const auto yearHigh = TwoDigits(text, 6), yearLow = TwoDigits(text, 8);
    const auto hour = TwoDigits(text, 11), minute = TwoDigits(text, 14), second = TwoDigits(text, 17);
    if (!month || !day || !yearHigh || !yearLow || !hour || !minute || !second) return std::nullopt;
    const int year = *yearHigh * 100 + *yearLow;
    if (withDesignator) {
        if (text[19] != ' ') return std::nullopt;
        const std::string_view designator = text.substr(20, 2);
        // An hour such as 99 counts as PM here and is refused by the range test below. Thus
        // 13:00:00 PM passes and 01:00:00 PM does not.
        const bool pm = *hour >= 12;
        if (designator != (pm ? "PM" : "AM")) return std::nullopt;
    }
    // Year and month are tested before DaysInMonth is called, since it throws for bad ones and
    // this method answers with nullopt.
    if (year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    return DateTime(year, *month, *day, *hour, *minute, *second);
}

}  // namespace Engine
