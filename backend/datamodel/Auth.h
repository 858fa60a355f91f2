#pragma once
// Account records, and the bodies of refused account requests (per-field message lists).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Json.h"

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

void to_json(Engine::Json::Value& json, const Login& record);
void from_json(const Engine::Json::Value& json, Login& record);
void to_json(Engine::Json::Value& json, const Registration& record);
void from_json(const Engine::Json::Value& json, Registration& record);
void to_json(Engine::Json::Value& json, const Token& record);
void from_json(const Engine::Json::Value& json, Token& record);
void to_json(Engine::Json::Value& json, const User& record);
void from_json(const Engine::Json::Value& json, User& record);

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

void to_json(Engine::Json::Value& json, const Login& record);
void from_json(const Engine::Json::Value& json, Login& record);
void to_json(Engine::Json::Value& json, const Registration& record);
void from_json(const Engine::Json::Value& json, Registration& record);
void to_json(Engine::Json::Value& json, const Username& record);
void from_json(const Engine::Json::Value& json, Username& record);

}  // namespace Error

}  // namespace Boltwick::Backend::DataModel::Auth
