/*
 * Asks the backend over plain HTTP what it holds for an account, so tests can compare the game's
 * view with the server's. Each call makes its own client, sends one blocking request with the
 * account's token and turns a lost connection or any status but 200 into an empty or false result.
 */
#include "shell/tests/ProfileTestServer.h"

#include <httplib.h>

#include "backend/datamodel/Auth.h"
#include "backend/datamodel/Profile.h"
#include "backend/datamodel/Wire.h"

namespace ProfileTesting {

namespace DM = Boltwick::Backend::DataModel;

namespace {

httplib::Headers Auth(const std::string& token) {
    return {{"Authorization", "Token " + token}};
}

// A plain client, as another device holds one; the address without its closing "/".
httplib::Client PlainClient(std::string baseUrl) {
    // The request paths begin with "/", so an address ending in one would double it.
    if (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    httplib::Client client(baseUrl);
    client.set_tcp_nodelay(true);
    return client;
}

}  // namespace

std::string UsernameOf(const std::string& baseUrl, const std::string& token) {
    httplib::Client client = PlainClient(baseUrl);
    const auto response = client.Get("/auth/user/", Auth(token));
    if (!response || response->status != 200) return {};
    return DM::FromJson<DM::Auth::User>(response->body).username;
}

bool RenameElsewhere(const std::string& baseUrl, const std::string& token, const std::string& name) {
    httplib::Client client = PlainClient(baseUrl);
    const std::string body = std::string("{\"username\":\"") + name + "\"}";
    const auto response = client.Patch("/auth/user/", Auth(token), body, "application/json");
    return response && response->status == 200;
}

// An empty optional marks a failed read, which keeps it apart from a real revenue of 0.
std::optional<std::int32_t> RevenueOf(const std::string& baseUrl, const std::string& token) {
    httplib::Client client = PlainClient(baseUrl);
    const auto response = client.Get("/api/profile/", Auth(token));
    if (!response || response->status != 200) return std::nullopt;
    return DM::FromJson<DM::Profile>(response->body).revenue_per_day;
}

}  // namespace ProfileTesting
