#include "backend/Auth.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "backend/datamodel/Extensions.h"
#include "engine/base/ContextLocal.h"
#include "engine/base/JsonFwd.h"
#include "engine/base/Log.h"
#include "engine/storage/CredentialStore.h"
#include "engine/storage/Preferences.h"
#include "engine/tasks/Awaitables.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend {

namespace DM = DataModel;
using HTTP::HTTPv2;

namespace {

struct AuthState {
    std::optional<bool> registered;
    std::optional<bool> authenticated;
    // The store's token may be in memory only (its write failed): it is written again at the next
    // read, and a token an earlier installation left in the preferences stays there until then.
    bool unwritten = false;
};

AuthState& S() {
    return Engine::ContextLocal<AuthState>();
}

void DropPreferenceToken() {
    if (Engine::Preferences::HasKey(Auth::TOKEN_KEY)) Engine::Preferences::DeleteKey(Auth::TOKEN_KEY);
}

// Stores value; the preference copy goes only once the store has it on disk.
bool WriteToken(const std::string& value) {
    if (!Engine::CredentialStore::Set(Auth::TOKEN_KEY, value)) {
        S().unwritten = true;
        Engine::Log::Error(
            "[Auth] the account token could not be written to the credential store; trying again later");
        return false;
    }
    S().unwritten = false;
    DropPreferenceToken();
    return true;
}

// An answer without a token would sign the device out in place of signing it in.
void RequireToken(const DM::Auth::Token& answer, std::string_view route) {
    if (!answer.token.empty()) return;
    Engine::Log::Error(fmt::format("[Auth] {} answered without a token", route));
    throw Engine::Json::Error("token", "the answer holds no account token");
}

}  // namespace

std::string Auth::token() {
    if (auto stored = Engine::CredentialStore::Get(TOKEN_KEY)) {
        if (S().unwritten)
            WriteToken(*stored);
        else
            // Left behind when a run ended between the store's write and the preference's.
            DropPreferenceToken();
        return *stored;
    }
    // Earlier installations kept the token among the preferences.
    const std::string legacy = Engine::Preferences::GetString(TOKEN_KEY);
    if (legacy.empty()) return {};
    if (WriteToken(legacy))
        Engine::Log::Info("[Auth] the account token moved from the preferences to the credential store");
    return legacy;
}

bool Auth::SetToken(const std::string& value) {
    return WriteToken(value);
}

bool Auth::hasToken() {
    return Extensions::IsNotNullOrEmpty(token());
}

std::optional<bool> Auth::registered() {
    return S().registered;
}

std::optional<bool> Auth::authenticated() {
    return S().authenticated;
}

void Auth::Initialize() {
    if (!hasToken()) {
        Engine::Log::Info("[Auth] no account is stored on this device");
        return;
    }
    S().registered = false;
    RefreshToken().Forget();
}

Engine::Task<void> Auth::RefreshToken() {
    const std::string refreshed = token();
    DM::Auth::Token answer;
    bool refused = false;
    // Made outside the co_await: g++ 12 destroys a braced temporary in one twice.
    auto request = HTTPv2::POST<DM::Auth::Token>("auth/token/", DM::Auth::Token{refreshed}, true);
    try {
        answer = co_await std::move(request);
    } catch (const HTTP::ApiException&) {
        refused = true;
    } catch (const HTTP::SessionChangedException&) {
        // The header changed while this refresh retried: a later refresh or a logout settled it.
        Engine::Log::Info("[Auth] a token refresh was overtaken by another account change");
        co_return;
    }
    if (token() != refreshed) {
        // Its answer is about an account this device no longer uses.
        Engine::Log::Info("[Auth] a token refresh ended after the account changed; its answer is dropped");
        co_return;
    }
    if (refused) {
        Engine::Log::Warning("[Auth] the backend refused the stored account token");
        S().authenticated = false;
        co_return;
    }
    RequireToken(answer, "auth/token/");
    HTTPv2::SetToken("Token " + answer.token);
    S().authenticated = true;
}

Engine::Task<void> Auth::Login(std::string email, std::string password) {
    auto request = HTTPv2::POST<DM::Auth::Token>(
        "auth/login/", DM::Auth::Login{std::move(email), std::move(password)}, true);
    const auto answer = co_await std::move(request);
    RequireToken(answer, "auth/login/");
    SetToken(answer.token);
    S().registered = false;
    co_await RefreshToken();
}

Engine::Task<void> Auth::Registration(std::string email, std::string password) {
    auto request = HTTPv2::POST<DM::Auth::Token>(
        "auth/registration/", DM::Auth::Registration{email, email, password, password}, true);
    const auto answer = co_await std::move(request);
    RequireToken(answer, "auth/registration/");
    SetToken(answer.token);
    S().registered = true;
    co_await RefreshToken();
}

Engine::Task<void> Auth::ReSignUp(std::string email, std::string password) {
    auto request = HTTPv2::POST<DM::Auth::Token>(
        "auth/re-signup/", DM::Auth::Login{std::move(email), std::move(password)}, true);
    co_await std::move(request);
    S().registered = false;
}

Engine::Task<void> Auth::Logout() {
    std::exception_ptr failure;
    auto request = HTTPv2::POST<DM::Void>("auth/logout/");
    try {
        co_await std::move(request);
    } catch (...) {
        failure = std::current_exception();
    }
    HTTPv2::SetToken(std::nullopt);
    SetToken("");
    // Signed out: no copy of the old token may come back at the next start.
    DropPreferenceToken();
    S().registered.reset();
    S().authenticated.reset();
    Engine::Log::Info("[Auth] signed out");
    if (failure) std::rethrow_exception(failure);
}

Engine::Task<DM::Auth::User> Auth::GetUser() {
    return HTTPv2::GET<DM::Auth::User>("auth/user/");
}

Engine::Task<void> Auth::SetUsername(std::string value) {
    auto request = HTTPv2::PATCH<DM::Void>("auth/user/", std::pair{"username", std::move(value)});
    co_await std::move(request);
}

Engine::Task<bool> Auth::GetAuthenticatedState() {
    std::optional<bool> seen;
    const Engine::WaitUntil hasValue([&seen] { return (seen = S().authenticated).has_value(); });
    co_await hasValue;
    co_return *seen;
}

Engine::Task<bool> Auth::GetRegistrationState() {
    std::optional<bool> seen;
    const Engine::WaitUntil hasValue([&seen] { return (seen = S().registered).has_value(); });
    co_await hasValue;
    co_return *seen;
}

}  // namespace Boltwick::Backend
