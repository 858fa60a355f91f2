#pragma once
// A test component for the device notifications (no scene carries it): controls bound to it in a
// test scene schedule notices due after a delay it keeps (10 s from its first frame).
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace Boltwick::PushNotifications {

class Debug : public Engine::Component {
public:
    static constexpr float kDefaultDelay = 10.0f;

    // The delay in seconds from a decimal text ("2.5"); a text that is no number is ignored with
    // a warning.
    void SetTime(std::string_view text);
    // Schedules a test notice titled "FireEvent".
    void FireEvent();
    // Schedules a notice with the title and the current local date and time as body, due after
    // the delay.
    void SendNotification(const std::string& title);

    float Delay() const { return _delay; }

protected:
    void Start() override;

private:
    float _delay = 0;
};

}  // namespace Boltwick::PushNotifications
