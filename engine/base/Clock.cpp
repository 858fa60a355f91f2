#include "engine/base/Clock.h"

#include "engine/base/BaseParts.h"

#include <chrono>
#include <ctime>
#include <optional>

namespace Engine {
namespace {

// The clock is read from any thread, the in-process test server's workers among them, also
// while a context ends. So its settings sit in one process-wide record behind a mutex that
// outlives every context; a context's part only clears them when it ends.
struct ClockSettings {
    std::mutex mutex;
    std::shared_ptr<UtcClock> source;     // null: the system clock
    std::optional<TimeSpan> fixedOffset;  // null: the system time zone
};
ClockSettings settings;

void ClearSettings() {
    std::lock_guard lock(settings.mutex);
    settings.source.reset();
    settings.fixedOffset.reset();
}

struct ClockState final : ContextPart {
    ~ClockState() override { ClearSettings(); }
};

// Changing the settings needs a live context (they end with it); reading them does not.
ClockSettings& State() {
    Detail::PartOf<ClockState>(ContextSlot::Clock);
    return settings;
}

// Stateless, so one object serves every context and the time without one.
SystemUtcClock systemClock;
SystemUtcClock& SystemClock() { return systemClock; }

std::shared_ptr<UtcClock> CurrentSource() {
    std::lock_guard lock(settings.mutex);
    return settings.source;
}

std::optional<TimeSpan> FixedOffset() {
    std::lock_guard lock(settings.mutex);
    return settings.fixedOffset;
}

// The system time zone's offset at a Unix time, from the C library's zone rules.
TimeSpan SystemOffsetAt(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) return TimeSpan::Zero();
    return TimeSpan::FromTicks(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

std::int64_t UnixSeconds(const DateTime& t) {
    // Floor division so that times before 1970 map to the right second.
    const std::int64_t ticks = t.Ticks() - DateTime::UnixEpochTicks;
    std::int64_t s = ticks / TimeSpan::TicksPerSecond;
    if (ticks % TimeSpan::TicksPerSecond < 0) --s;
    return s;
}

}  // namespace

DateTime SystemUtcClock::UtcNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(DateTime::UnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

ManualUtcClock::ManualUtcClock(DateTime start) {
    Set(start);
}

DateTime ManualUtcClock::UtcNow() {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualUtcClock::Set(DateTime utc) {
    const DateTime value =
        utc.Kind() == DateTimeKind::Local ? utc.ToUniversalTime() : utc.WithKind(DateTimeKind::Utc);
    std::lock_guard lock(mutex_);
    now_ = value;
}

void ManualUtcClock::Advance(TimeSpan span) {
    std::lock_guard lock(mutex_);
    now_ = now_.Add(span);
}

DateTime Clock::UtcNow() {
    const auto source = CurrentSource();
    return source ? source->UtcNow().WithKind(DateTimeKind::Utc) : SystemClock().UtcNow();
}

DateTime Clock::Now() {
    return UtcNow().ToLocalTime();
}

void Clock::SetSource(std::shared_ptr<UtcClock> source) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.source = std::move(source);
}

std::shared_ptr<UtcClock> Clock::Source() {
    auto source = CurrentSource();
    if (source) return source;
    // The system clock lives for the whole process; hand it out without ownership.
    return std::shared_ptr<UtcClock>(std::shared_ptr<UtcClock>(), &SystemClock());
}

namespace {
std::shared_ptr<ManualUtcClock> ManualClock() {
    auto current = CurrentSource();
    if (auto manual = std::dynamic_pointer_cast<ManualUtcClock>(current)) return manual;
    // Read the old source outside the lock: a caller's clock may itself call into Clock.
    const DateTime start = (current ? current->UtcNow() : SystemClock().UtcNow()).WithKind(DateTimeKind::Utc);
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto manual = std::dynamic_pointer_cast<ManualUtcClock>(s.source);
    if (!manual) {
        manual = std::make_shared<ManualUtcClock>(start);
        s.source = manual;
    }
    return manual;
}
}  // namespace

void Clock::SetUtcNow(DateTime utc) {
    ManualClock()->Set(utc);
}

void Clock::Advance(TimeSpan span) {
    ManualClock()->Advance(span);
}

void Clock::SetLocalOffset(TimeSpan offset) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fixedOffset = offset;
}

void Clock::UseSystemTimeZone() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.fixedOffset.reset();
}

TimeSpan Clock::LocalOffset() {
    return UtcOffsetAt(UtcNow());
}

TimeSpan Clock::UtcOffsetAt(DateTime utc) {
    if (auto fixed = FixedOffset()) return *fixed;
    return SystemOffsetAt(UnixSeconds(utc));
}

TimeSpan Clock::UtcOffsetForLocal(DateTime local) {
    if (auto fixed = FixedOffset()) return *fixed;
    // Take the offset at the wall time read as UTC, then the offset at the instant that gives.
    const std::int64_t wall = UnixSeconds(local);
    const TimeSpan guess = SystemOffsetAt(wall);
    return SystemOffsetAt(wall - guess.Ticks() / TimeSpan::TicksPerSecond);
}

namespace Detail {
std::unique_ptr<ContextPart> MakeClockPart() { return std::make_unique<ClockState>(); }
}  // namespace Detail

void Clock::Reset() {
    State();
    ClearSettings();
}

}  // namespace Engine
