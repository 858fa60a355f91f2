/*
 * Runs a server inside the test process and talks to it directly over HTTP, apart from the game
 * under test. Registering and logging in return a token, and EmailOf sends such a token back to
 * learn whose it is. All requests go to the one server the object owns, so an account made by one
 * is known to the next. No response or an unexpected status gives an empty string.
 */
#include "shell/tests/LoginTestServer.h"

#include "backend/datamodel/Auth.h"
#include "backend/datamodel/Wire.h"
#include "server/testing/InProcessServer.h"

namespace LoginTesting {

namespace DM = Boltwick::Backend::DataModel;

TestBackend::TestBackend() : server_(std::make_unique<Boltwick::Server::Testing::InProcessServer>()) {}

// Defaulted here because deleting through the unique_ptr needs the complete server type.
TestBackend::~TestBackend() = default;

std::string TestBackend::BaseUrl() const {
    return server_->BaseUrl();
}

std::string TestBackend::RegisterElsewhere(const std::string& email, const std::string& password) const {
    // The address and the password each fill two fields. Success is 201 here, but 200 in the other
    // two requests.
    const auto response = server_->Client()->Post(
        "/auth/registration/", DM::ToJson(DM::Auth::Registration{email, email, password, password}),
        "application/json");
    if (!response || response->status != 201) return {};
    return DM::FromJson<DM::Auth::Token>(response->body).token;
}

std::string TestBackend::LoginElsewhere(const std::string& email, const std::string& password) const {
    const auto response = server_->Client()->Post(
        "/auth/login/", DM::ToJson(DM::Auth::Login{email, password}), "application/json");
    if (!response || response->status != 200) return {};
    return DM::FromJson<DM::Auth::Token>(response->body).token;
}

std::string TestBackend::EmailOf(const std::string& token) const {
    const auto response = server_->Client()->Get("/auth/user/", {{"Authorization", "Token " + token}});
    if (!response || response->status != 200) return {};
    return DM::FromJson<DM::Auth::User>(response->body).email;
}

}  // namespace LoginTesting
