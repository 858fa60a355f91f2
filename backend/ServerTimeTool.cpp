/*
 * Keeps one clock difference per engine context and refreshes it from a web request. GetServerTime
 * clears the two flags, awaits the answer, stores the time and the difference, and sets isReady
 * last. The getters and conversions read that same ClockState. A failed request and an unreadable
 * answer both fall back on the phone's clock, but only the first sets noInternet.
 */
#include "backend/ServerTimeTool.h"

#include <optional>

#include "engine/base/Clock.h"
#include "engine/base/ContextLocal.h"
#include "engine/net/WebRequest.h"
#include "engine/tasks/Awaitables.h"

namespace Boltwick::Other {

namespace {

struct ClockState {
    Engine::DateTime myDateTime;
    bool noInternet = false;
    bool isReady = false;
    Engine::TimeSpan localTimeMinusServerTime;
};

ClockState& S() {
    return Engine::ContextLocal<ClockState>();
}

std::optional<Engine::DateTime> ParseServiceTime(const std::string& text) {
    // The whole text must fit the pattern, so an answer ending in AM or PM fails here and is tried
    // with the second one.
    auto parsed = Engine::DateTime::ParseExact(text, "MM/dd/yyyy HH:mm:ss");
    if (!parsed) parsed = Engine::DateTime::ParseExact(text, "MM/dd/yyyy HH:mm:ss tt");
    if (!parsed) return std::nullopt;
    return parsed->WithKind(Engine::DateTimeKind::Utc);
}

}  // namespace

Engine::DateTime ServerTimeTool::MyDateTime() {
    return S().myDateTime;
}

bool ServerTimeTool::NoInternet() {
    return S().noInternet;
}

bool ServerTimeTool::IsReady() {
    return S().isReady;
}

Engine::TimeSpan ServerTimeTool::LocalTimeMinusServerTime() {
    return S().localTimeMinusServerTime;
}

Engine::DateTime ServerTimeTool::ConvertLocalToServerTime() {
    return ConvertLocalToServerTime(Engine::Clock::UtcNow());
}

Engine::DateTime ServerTimeTool::ConvertLocalToServerTime(Engine::DateTime localTime) {
    if (!S().isReady) return Engine::Clock::UtcNow();
    // With the phone at 12:05:00 and the service at 12:00:00 the difference is 5 minutes, so a
    // local time of 12:30:00 becomes 12:25:00.
    return localTime - S().localTimeMinusServerTime;
}

Engine::Task<void> ServerTimeTool::GetServerTime(std::string url) {
    S().noInternet = false;
    // The old time and difference stay stored during the fetch, but conversions ignore them while
    // this is false.
    S().isReady = false;

    Engine::WebResult result;
    {
        // The inner scope destroys the request as soon as its result is taken.
        Engine::WebRequest request(Engine::WebVerb::Get, std::move(url));
        result = co_await request.Send();
    }

    if (!result.IsSuccess()) {
        // A failure counts once the request's time-out has passed since it was seen; with none
        // set that is the next frame.
        co_await Engine::NextFrame{};
        auto& s = S();
        s.noInternet = true;
        s.myDateTime = Engine::Clock::UtcNow();
        s.localTimeMinusServerTime = Engine::TimeSpan::Zero();
        s.isReady = true;
        co_return;
    }

    auto& s = S();
    const auto parsed = ParseServiceTime(result.Text());
    // For unreadable text the difference below is just the gap between two readings of the phone's
    // clock.
    s.myDateTime = parsed ? *parsed : Engine::Clock::UtcNow();
    s.localTimeMinusServerTime = Engine::Clock::UtcNow() - s.myDateTime;
    s.isReady = true;
}

}  // namespace Boltwick::Other
