#pragma once
// Auth: the player's backend account on this device.
//  - the stored account token (credential store "token") and its take-over from the preferences
//  - Initialize: the start-up refresh of a stored token
//  - Login, Registration, ReSignUp, Logout: the account routes
//  - GetUser, SetUsername: the user record and the user-name change
//  - registered, authenticated and their waits
//
// The token lives in Engine::CredentialStore and, once a refresh confirmed it, as the HTTP
// client's authorization ("Token " + token); it is never put into the preferences, a log line or
// an error text, and neither is a password. The flags and the take-over state belong to the
// engine context: a reset starts them afresh; only the stored token outlives it. Main thread;
// every task ends on the main loop. Network trouble never fails an operation: they wait while
// the client retries.
#include <cstdint>
#include <optional>
#include <string>

#include "backend/datamodel/Auth.h"
#include "engine/tasks/Task.h"

namespace Boltwick::Backend {

class Auth {
public:
    // The credential store's name for the account token, and the preference an earlier
    // installation kept it in.
    static constexpr const char* TOKEN_KEY = "token";

    // A non-empty token is stored. The first read takes a token left in the preferences over.
    static bool hasToken();
    // true: this run's account was made by Registration; false: an account that existed before (a
    // token stored at start, or Login or ReSignUp); no value: none of these since start or Logout.
    static std::optional<bool> registered();
    // true: the last refresh was accepted and the header is set; false: the backend refused it;
    // no value: no refresh has ended since start or Logout.
    static std::optional<bool> authenticated();

    // The engine's start-up hook (registered by the game's boot, called by nothing else): with a
    // stored token, registered becomes false at once and a refresh starts; nobody awaits it, and
    // its failures other than a refusal are only logged. Without one it does nothing.
    static void Initialize();

    // Refusals fail with ApiException (its body an Error::Login or Error::Registration) before
    // anything is stored; so does an answer that holds no token, with Engine::Json::Error. On an
    // answer the token is stored, registered is set (Registration: true; Login: false) and the
    // task ends once the refresh of the new token has.
    static Engine::Task<void> Login(std::string email, std::string password);
    // Sends the e-mail as the user name too, so the account's name starts as its address.
    static Engine::Task<void> Registration(std::string email, std::string password);
    // Stores nothing and leaves the header alone; sets registered to false. Fails as Login does.
    static Engine::Task<void> ReSignUp(std::string email, std::string password);
    // Waits for a header like every authenticated request, then, whatever the answer, signs the
    // device out: header null, the empty token stored, both flags without a value. Then rethrows
    // the request's failure, if any.
    static Engine::Task<void> Logout();

    // The account's record as answered; failures are passed on.
    static Engine::Task<DataModel::Auth::User> GetUser();
    // A refusal fails with ApiException whose body is an Error::Username.
    static Engine::Task<void> SetUsername(std::string value);

    // The flag's value once it has one, tested at every update tick from the next one on (never
    // at the call). Without a value ever, the task never ends.
    static Engine::Task<bool> GetAuthenticatedState();
    static Engine::Task<bool> GetRegistrationState();

private:
    // The stored token, "" when none was ever written.
    static std::string token();
    // Stores the token; false when the store could not write it (logged).
    static bool SetToken(const std::string& value);
    // Confirms the stored token with the backend and sets the header and authenticated from the
    // answer. A refusal is no failure. A refresh whose token is no longer the stored one when it
    // ends (a login, registration or logout came between) changes nothing.
    static Engine::Task<void> RefreshToken();
};

}  // namespace Boltwick::Backend
