#include "backend/datamodel/Auth.h"

#include "backend/datamodel/RecordFields.h"

namespace Boltwick::Backend::DataModel::Auth {

namespace {

template <class R, class F>
void LoginFields(R& r, const F& field) {
    field("email", r.email);
    field("password", r.password);
}

template <class R, class F>
void RegistrationFields(R& r, const F& field) {
    field("email", r.email);
    field("username", r.username);
    field("password1", r.password1);
    field("password2", r.password2);
}

template <class R, class F>
void TokenFields(R& r, const F& field) {
    field("token", r.token);
}

template <class R, class F>
void UserFields(R& r, const F& field) {
    field("pk", r.pk);
    field("username", r.username);
    field("email", r.email);
    field("first_name", r.first_name);
    field("last_name", r.last_name);
}

template <class R, class F>
void LoginErrorFields(R& r, const F& field) {
    field("email", r.email);
    field("non_field_errors", r.non_field_errors);
}

template <class R, class F>
void RegistrationErrorFields(R& r, const F& field) {
    field("email", r.email);
    field("password1", r.password1);
}

template <class R, class F>
void UsernameErrorFields(R& r, const F& field) {
    field("username", r.username);
}

}  // namespace

void to_json(Engine::Json::Value& json, const Login& record) {
    LoginFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Login& record) {
    LoginFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Registration& record) {
    RegistrationFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Registration& record) {
    RegistrationFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Token& record) {
    TokenFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Token& record) {
    TokenFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const User& record) {
    UserFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, User& record) {
    UserFields(record, Detail::Reader{json});
}

namespace Error {

void to_json(Engine::Json::Value& json, const Login& record) {
    LoginErrorFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Login& record) {
    LoginErrorFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Registration& record) {
    RegistrationErrorFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Registration& record) {
    RegistrationErrorFields(record, Detail::Reader{json});
}
void to_json(Engine::Json::Value& json, const Username& record) {
    UsernameErrorFields(record, Detail::Writer{json});
}
void from_json(const Engine::Json::Value& json, Username& record) {
    UsernameErrorFields(record, Detail::Reader{json});
}

}  // namespace Error

}  // namespace Boltwick::Backend::DataModel::Auth
