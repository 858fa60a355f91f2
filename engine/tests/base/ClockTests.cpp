/*
 * Checks the shared clock when it is set by hand, fed by an injected source, or following the
 * system time and zone. Its state is static and would leak from one test into the next, so the
 * fixture resets it after each. Tests of manual time fix the offset and the UTC time first, then
 * compare exact values; the last one reads the clock from several threads while it advances.
 */
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"

namespace Engine {
namespace {

class ClockTest : public ::testing::Test {
protected:
    // Runs even after a failed expectation. The wall clock test sets no time itself and relies on
    // this reset.
    void TearDown() override { Clock::Reset(); }
};

TEST_F(ClockTest, ManualClockIsSetAndAdvancedByTests) {
    Clock::SetLocalOffset(TimeSpan(-5, 0, 0));
    Clock::SetUtcNow(DateTime(2024, 12, 31, 23, 59, 0, DateTimeKind::Utc));
    // 23:59:00 plus 90 s crosses midnight and the year's end, giving 00:00:30 on 1 January; at
    // five hours behind UTC, local time is still 19:00:30 on 31 December.
    Clock::Advance(TimeSpan::FromSeconds(90));
    const DateTime utc = Clock::UtcNow();
    EXPECT_EQ(utc, DateTime(2025, 1, 1, 0, 0, 30));
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    const DateTime local = Clock::Now();
    EXPECT_EQ(local, DateTime(2024, 12, 31, 19, 0, 30));
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(Clock::LocalOffset(), TimeSpan(-5, 0, 0));
    // A negative step moves the manual clock back.
    Clock::Advance(TimeSpan::FromSeconds(-30));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2025, 1, 1));
}

TEST_F(ClockTest, SetUtcNowConvertsALocalTime) {
    Clock::SetLocalOffset(TimeSpan(2, 0, 0));
    // The offset has to be set before this call, which uses it to turn 12:00 local into 10:00 UTC.
    Clock::SetUtcNow(DateTime(2024, 5, 5, 12, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(Clock::UtcNow(), DateTime(2024, 5, 5, 10, 0, 0));
}

TEST_F(ClockTest, AnInjectedSourceIsWhatUtcNowReads) {
    struct Fixed final : UtcClock {
        DateTime UtcNow() override { return DateTime(2030, 1, 2, 3, 4, 5); }
    };
    Clock::SetSource(std::make_shared<Fixed>());
    EXPECT_EQ(Clock::UtcNow(), DateTime(2030, 1, 2, 3, 4, 5));
    EXPECT_EQ(Clock::UtcNow().Kind(), DateTimeKind::Utc);  // kind is forced to Utc
    // Advancing takes over from the injected source at its current time.
    Clock::Advance(TimeSpan::FromSeconds(1));
    // The injected source would still answer with second 5, so 6 shows that it is no longer read.
    EXPECT_EQ(Clock::UtcNow(), DateTime(2030, 1, 2, 3, 4, 6));
}

TEST_F(ClockTest, SystemClockFollowsTheWallClock) {
    const auto wall = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    const DateTime now = Clock::UtcNow();
    const double apart =
        (now - DateTime(DateTime::UnixEpochTicks).AddSeconds(static_cast<double>(wall))).TotalSeconds();
    EXPECT_LT(std::abs(apart), 5.0);
}

TEST_F(ClockTest, SystemTimeZoneAppliesDaylightSaving) {
    // A POSIX rule needs no zone files: UTC+1, and UTC+2 from the last Sunday of March.
    const char* previous = std::getenv("TZ");
    // Copied before the variable changes, since setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = previous ? previous : "";
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    // Comes after tzset, so the C library already holds the new rule.
    Clock::UseSystemTimeZone();
    EXPECT_EQ(Clock::UtcOffsetAt(DateTime(2024, 1, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(1, 0, 0));
    EXPECT_EQ(Clock::UtcOffsetAt(DateTime(2024, 7, 15, 12, 0, 0, DateTimeKind::Utc)), TimeSpan(2, 0, 0));
    EXPECT_EQ(Clock::UtcOffsetForLocal(DateTime(2024, 7, 15, 14, 0, 0, DateTimeKind::Local)),
              TimeSpan(2, 0, 0));
    const DateTime summerLocal(2024, 7, 15, 14, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(summerLocal.ToUniversalTime(), DateTime(2024, 7, 15, 12, 0, 0));
    EXPECT_EQ(summerLocal.ToUniversalTime().ToLocalTime(), summerLocal);
    // The pointer serves only as a flag here, telling an unset variable from an empty one.
    if (previous)
        ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(ClockTest, WorkersReadAMonotonicClockWhileTheTestAdvancesIt) {
    Clock::SetLocalOffset(TimeSpan(1, 0, 0));
    Clock::SetUtcNow(DateTime(2024, 1, 1, 0, 0, 0, DateTimeKind::Utc));
    std::atomic<bool> done{false};
    std::atomic<int> backwards{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            DateTime last = Clock::UtcNow();
            while (!done) {
                // The trip to local time and back puts both conversions under test during the
                // advances; a mismatched offset could make time appear to run backwards.
                const DateTime now = Clock::Now().ToUniversalTime();
                if (now < last) ++backwards;
                last = now;
            }
        });
    for (int i = 0; i < 2000; ++i) Clock::Advance(TimeSpan::FromMilliseconds(1));
    // Set after the last advance, so the readers overlap the whole run. Joining them makes the
    // count final and keeps the captured locals alive long enough.
    done = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(backwards, 0);
    // 2000 steps of 1 ms make exactly 2 s, so no advance was lost.
    EXPECT_EQ(Clock::UtcNow(), DateTime(2024, 1, 1, 0, 0, 2));
}

}  // namespace
}  // namespace Engine
