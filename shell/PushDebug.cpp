/*
 * Turns a delay kept in seconds into test notices: each goes to Push::ScheduleNotification, due
 * that long after the moment of the call.
 */
#include "shell/PushDebug.h"

#include <charconv>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "shell/PushNotifications.h"

namespace Boltwick::PushNotifications {

void Debug::Start() { _delay = kDefaultDelay; }

void Debug::SetTime(std::string_view text) {
    float seconds = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    // "2.5" is read to its end and kept, while "2.5s" stops before the "s" and is refused; "inf"
    // parses, so it needs the finite check.
    if (ec != std::errc() || ptr != end || !std::isfinite(seconds)) {
        Engine::Log::Warning("[Push] \"" + std::string(text) + "\" is not a number of seconds");
        return;
    }
    _delay = seconds;
}

void Debug::FireEvent() { SendNotification("FireEvent"); }

void Debug::SendNotification(const std::string& title) {
    const Engine::DateTime now = Engine::Clock::Now();
    Push::ScheduleNotification(title, now.ToString(), now.AddSeconds(_delay));
}

}  // namespace Boltwick::PushNotifications
