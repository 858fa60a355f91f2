/*
 * Lists the JSON members of each account record once, as pairs of wire name and member. What
 * happens to a pair is up to the field callable passed in, and R may be a const or a mutable
 * record, so one list can serve both directions.
 */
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
    // The quoted names are the wire format; a C++ member can be renamed without touching them.
    field("password1", r.password1);
    field("password2", r.password2);
}

template <class R, class F>
void TokenFields(R& r, const F& field) {
    field("token", r.token);
}

template <class R, class F>
void UserFields(R& r, const F& field) {
    // The only number among strings, so field must accept more than one type.
    field("pk", r.pk);
    field("username", r.username);
    field("email", r.email);
    field("first_name", r.first_name);
    field("last_name", r.last_name);
}

template <class R, class F>
void LoginErrorFields(R& r, const F& field) {
    // Refusals carry lists of messages, so these members are vectors of strings.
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

BOLTWICK_WIRE_JSON(Login, LoginFields)
BOLTWICK_WIRE_JSON(Registration, RegistrationFields)
BOLTWICK_WIRE_JSON(Token, TokenFields)
BOLTWICK_WIRE_JSON(User, UserFields)

namespace Error {

// Inside this namespace Login and Registration mean the refusal records, so these lines must stay
// within it.
BOLTWICK_WIRE_JSON(Login, LoginErrorFields)
BOLTWICK_WIRE_JSON(Registration, RegistrationErrorFields)
BOLTWICK_WIRE_JSON(Username, UsernameErrorFields)

}  // namespace Error

}  // namespace Boltwick::Backend::DataModel::Auth
