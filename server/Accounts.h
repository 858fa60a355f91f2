#pragma once
// Accounts and sessions. Passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes; tokens
// are 256 random bits, and only their SHA-256 is stored. An account has one session at a time:
// a login, re-signup or registration that grants a new token ends every older one (which then
// answers 401, "another session"), a logout ends its own. Tokens live in the database, so they
// survive a restart, and "auth/token/" confirms a stored token for as long as it is current.
// Refusals throw HttpError with per-field messages. Safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "backend/datamodel/Auth.h"
#include "engine/base/JsonFwd.h"
#include "server/Catalogue.h"
#include "server/Crypto.h"
#include "server/Database.h"

namespace Boltwick::Server {

// Who sent an authenticated request.
struct Caller {
    std::int64_t user = 0;
    Crypto::Digest tokenHash{};
};

class Accounts {
public:
    Accounts(Database& db, const Catalogue& catalogue, int passwordIterations);

    // A new account (with its profile, the starting garage and equipment) and its token.
    // Refused (400) for a malformed or taken e-mail or user name, a short password, or two
    // passwords that differ.
    std::string Register(const Engine::Json::Value& body);
    // A new token for the account; older tokens of the account end. Refused (400) with
    // non_field_errors for unknown credentials.
    std::string Login(const Engine::Json::Value& body);
    // Signs up again with an e-mail and password: creates the account when there is none (its
    // user name is the e-mail), otherwise acts as Login.
    std::string ReSignup(const Engine::Json::Value& body);
    // The token sent, when it is a current session; otherwise refused with 401.
    std::string Confirm(const Engine::Json::Value& body);

    // The caller of an "Authorization: Token <token>" header value, or nullopt (401).
    static std::optional<Caller> Authenticate(Connection& c, std::string_view authorization);
    // Ends the caller's session (within the caller's write transaction).
    static void Logout(Connection& c, const Caller& caller);

    static Backend::DataModel::Auth::User User(Connection& c, std::int64_t user);
    // Changes the user name (and first and last name, when sent). Refused (400, "username") for a
    // blank, overlong or taken name.
    static Backend::DataModel::Auth::User ChangeUser(Connection& c, std::int64_t user,
                                                     const Engine::Json::Value& body);

private:
    struct Credentials {
        std::string email;
        std::string password;
    };
    Credentials ReadLogin(const Engine::Json::Value& body);
    std::string Create(const std::string& email, const std::string& username, const std::string& password);
    std::string NewSession(Connection& c, std::int64_t user);
    std::optional<std::int64_t> CheckPassword(const std::string& email, const std::string& password);

    Database& db_;
    const Catalogue& catalogue_;
    int iterations_;
};

}  // namespace Boltwick::Server
