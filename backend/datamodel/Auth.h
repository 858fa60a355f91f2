#pragma once
// Account records, and the bodies of refused account requests (per-field message lists).
#include <cstdint>
#include <string>
#include <vector>

#include "backend/datamodel/WireFwd.h"

namespace Boltwick::Backend::DataModel::Auth {

struct Login {
    std::string email;
    std::string password;

    bool operator==(const Login&) const = default;
};

struct Registration {
    std::string email;
    std::string username;
    std::string password1;
    std::string password2;

    bool operator==(const Registration&) const = default;
};

// The account token, sent to refresh it and answered by every route that grants one.
struct Token {
    std::string token;

    bool operator==(const Token&) const = default;
};

struct User {
    std::int32_t pk = 0;  // account id
    std::string username;
    std::string email;
    std::string first_name;
    std::string last_name;

    bool operator==(const User&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Login);
BOLTWICK_WIRE_JSON_DECLARE(Registration);
BOLTWICK_WIRE_JSON_DECLARE(Token);
BOLTWICK_WIRE_JSON_DECLARE(User);

// Each member lists the messages about one input; non_field_errors is about the whole request.
namespace Error {

struct Login {
    std::vector<std::string> email;
    std::vector<std::string> non_field_errors;

    bool operator==(const Login&) const = default;
};

struct Registration {
    std::vector<std::string> email;
    std::vector<std::string> password1;

    bool operator==(const Registration&) const = default;
};

struct Username {
    std::vector<std::string> username;

    bool operator==(const Username&) const = default;
};

BOLTWICK_WIRE_JSON_DECLARE(Login);
BOLTWICK_WIRE_JSON_DECLARE(Registration);
BOLTWICK_WIRE_JSON_DECLARE(Username);

}  // namespace Error

}  // namespace Boltwick::Backend::DataModel::Auth
