#pragma once
// The account and connection events of the global bus; none carries a field.
//  - LoggedinEvent: an account was just registered and is ready (the login scene opens the menu)
//  - LogoutEvent: the player asked to log out (the profile window sends it)
//  - OnlineEvent, OfflineEvent, DownEvent, AnotherSessionStartedEvent: the HTTP client's state,
//    sent by State2EventSystem
namespace Boltwick::Login {

struct LoggedinEvent {};

}  // namespace Boltwick::Login

namespace Boltwick::Backend {

struct LogoutEvent {};
struct OnlineEvent {};
struct OfflineEvent {};
struct DownEvent {};
struct AnotherSessionStartedEvent {};

}  // namespace Boltwick::Backend
