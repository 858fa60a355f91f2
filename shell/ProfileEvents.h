#pragma once
// The display name's events, sent on the global bus.
#include <string>

namespace Boltwick::Profile::Events {

// Asks for the account to be renamed.
struct UpdateUsernameEvent {
    std::string value;
};

// A rename or the account read is over; DataNickname.Value is current. Always sent last.
struct UsernameUpdatedEvent {};

// The backend refused a rename; message is its reasons, joined by spaces.
struct UpdateUsernameExceptionEvent {
    std::string message;
};

}  // namespace Boltwick::Profile::Events
