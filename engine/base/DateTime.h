#pragma once
// Dates and durations in 100-ns ticks.
//  - TimeSpan: a signed duration
//  - DateTimeKind, DateTime: ticks since 0001-01-01 00:00 with a kind; file-time conversions;
//    exact parsing and the default text form "MM/dd/yyyy HH:mm:ss"
// Values are plain data, safe on workers; the local conversions read the clock's offset (Clock.h).
// Arithmetic that leaves the representable range throws std::out_of_range.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    // Whole components; throws std::out_of_range past the tick range.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan Zero() { return TimeSpan(0); }
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    // Rounded to the nearest tick. Throws std::out_of_range for NaN or a value outside the
    // tick range.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components, each truncated toward zero and carrying the span's sign: -90 s is
    // Minutes() -1, Seconds() -30. Hours() is within -23..23, Minutes() and Seconds() -59..59.
    int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    int Hours() const { return static_cast<int>(ticks_ / TicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(ticks_ / TicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
    int Milliseconds() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }
    // Totals with their fractions.
    double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    // The absolute value; throws std::out_of_range for the most negative span.
    TimeSpan Duration() const;

    // Throw std::out_of_range on overflow.
    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]", e.g. "01:30:00", "-1.02:03:04.5000000".
    std::string ToString() const;

private:
    std::int64_t ticks_ = 0;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    // Ticks of 1601-01-01, the origin of file times.
    static constexpr std::int64_t FileTimeOffset = 504'911'232'000'000'000;
    // Ticks of 1970-01-01, the origin of Unix time.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // 0001-01-01 00:00:00, unspecified.
    constexpr DateTime() = default;
    // Throws std::out_of_range when ticks are outside 0..MaxTicks.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a field outside its calendar range.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
             DateTimeKind kind);

    static constexpr DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    constexpr DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000); }
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7); }
    // Midnight of the same day, same kind.
    DateTime Date() const;
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    static bool IsLeapYear(int year);
    // Throws std::out_of_range for a month outside 1..12 or a year outside 1..9999.
    static int DaysInMonth(int year, int month);

    // Same kind; throw std::out_of_range when the result leaves 0001..9999. Fractions are
    // rounded to the nearest tick.
    DateTime Add(TimeSpan span) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const { return Add(-span); }
    DateTime& operator+=(TimeSpan span) { return *this = Add(span); }
    DateTime& operator-=(TimeSpan span) { return *this = Add(-span); }
    // The span between two dates by their ticks; the kinds are not looked at.
    TimeSpan operator-(const DateTime& other) const { return TimeSpan(ticks_ - other.ticks_); }

    // Comparisons look at the ticks only, whatever the kinds.
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }
    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }

    // The same ticks with another kind.
    DateTime WithKind(DateTimeKind kind) const;
    // UTC: a UTC time as it is; a local or unspecified time minus the local offset. These two
    // conversions stop at MinValue and MaxValue instead of throwing.
    DateTime ToUniversalTime() const;
    // Local: a local time as it is; a UTC or unspecified time plus the local offset.
    DateTime ToLocalTime() const;

    // 100-ns intervals since 1601-01-01 00:00 UTC. A local time is turned into UTC first; an
    // unspecified time counts as UTC. Throws std::out_of_range for a time before 1601.
    std::int64_t ToFileTimeUtc() const;
    // The UTC time of a file time; 0 is 1601-01-01 00:00 UTC. Throws std::out_of_range for a
    // negative or too large file time.
    static DateTime FromFileTimeUtc(std::int64_t fileTime);

    // "MM/dd/yyyy HH:mm:ss" (two-digit fields, 24-hour clock) in every language, so the engine's
    // own texts parse back with ParseExact.
    std::string ToString() const;

    // Exact, language-independent parsing of "MM/dd/yyyy HH:mm:ss" or "MM/dd/yyyy HH:mm:ss tt"
    // (the format argument names which). Two-digit fields, one space; with "tt" the designator
    // "AM" or "PM" must agree with the 24-hour hour (AM for 00-11, PM for 12-23). Any other text,
    // a field out of range, or another format gives nullopt. The result is unspecified in kind.
    static std::optional<DateTime> ParseExact(std::string_view text, std::string_view format);

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Engine
