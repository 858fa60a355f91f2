#pragma once
// The injectable UTC clock and the local offset. The app reads the system clock and the system
// time zone; tests set and advance a manual clock and give a fixed offset. Every call is safe
// on workers. Nothing else in the engine reads the wall clock for dates.
#include <memory>
#include <mutex>

#include "engine/base/DateTime.h"

namespace Engine {

// A source of UTC time. Implementations must be safe to call from any thread.
class UtcClock {
public:
    virtual ~UtcClock() = default;
    // The current UTC time, kind Utc.
    virtual DateTime UtcNow() = 0;
};

// The operating system's real-time clock.
class SystemUtcClock final : public UtcClock {
public:
    DateTime UtcNow() override;
};

// A clock that moves only when told. Thread-safe.
class ManualUtcClock final : public UtcClock {
public:
    // Starts at the given time (taken as UTC whatever its kind; a local time is converted).
    explicit ManualUtcClock(DateTime start = DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    DateTime UtcNow() override;
    // A local time is converted to UTC; an unspecified one is taken as UTC.
    void Set(DateTime utc);
    // Moves the clock; a negative span moves it back. Throws std::out_of_range past the range.
    void Advance(TimeSpan span);

private:
    std::mutex mutex_;
    DateTime now_;
};

class Clock {
public:
    // The current UTC time from the installed source, kind Utc.
    static DateTime UtcNow();
    // UtcNow plus the local offset at that instant, kind Local.
    static DateTime Now();

    // Installs a source; nullptr puts the system clock back. The source is shared: the caller
    // may keep it to drive it.
    static void SetSource(std::shared_ptr<UtcClock> source);
    static std::shared_ptr<UtcClock> Source();
    // Test shorthands: install a manual clock (starting at the current time) unless one is
    // installed, then set it or move it.
    static void SetUtcNow(DateTime utc);
    static void Advance(TimeSpan span);

    // A fixed local offset (headless: the setting), e.g. +02:00.
    static void SetLocalOffset(TimeSpan offset);
    // Follow the system time zone with its daylight-saving rules (the app; the default).
    static void UseSystemTimeZone();
    // The local offset now.
    static TimeSpan LocalOffset();
    // The local offset in force at a UTC instant.
    static TimeSpan UtcOffsetAt(DateTime utc);
    // The local offset in force at a local wall-clock time (in a skipped or repeated hour, the
    // offset before the change).
    static TimeSpan UtcOffsetForLocal(DateTime local);

    // Back to the system clock and the system time zone (tests).
    static void Reset();
};

}  // namespace Engine
