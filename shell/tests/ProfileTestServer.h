#pragma once
// What the profile tests ask the backend directly, as another device would: kept apart from the
// game's headers for the reason LoginTestServer.h gives.
#include <cstdint>
#include <optional>
#include <string>

namespace ProfileTesting {

// The account's name as the backend holds it; "" when it refuses the token.
std::string UsernameOf(const std::string& baseUrl, const std::string& token);
// Renames the account from elsewhere; false when the backend refuses.
bool RenameElsewhere(const std::string& baseUrl, const std::string& token, const std::string& name);
// The account's daily revenue as the backend holds it.
std::optional<std::int32_t> RevenueOf(const std::string& baseUrl, const std::string& token);

}  // namespace ProfileTesting
