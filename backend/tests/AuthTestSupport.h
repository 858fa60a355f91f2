#pragma once
// What the account tests compare after each step: both flags, the client's header and the stored
// token, read together.
#include <optional>
#include <ostream>
#include <string>

#include "backend/Auth.h"
#include "engine/storage/CredentialStore.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Backend::Testing {

struct AccountState {
    std::optional<bool> registered;
    std::optional<bool> authenticated;
    std::optional<std::string> header;  // HTTPv2::token()
    std::optional<std::string> stored;  // the credential store's "token", read past Auth

    bool operator==(const AccountState&) const = default;

    static AccountState Now() {
        return {Auth::registered(), Auth::authenticated(), HTTP::HTTPv2::token(),
                Engine::CredentialStore::Get(Auth::TOKEN_KEY)};
    }
};

inline void PrintTo(const AccountState& s, std::ostream* os) {
    auto flag = [](const std::optional<bool>& f) { return f ? (*f ? "true" : "false") : "none"; };
    auto text = [](const std::optional<std::string>& t) {
        return t ? "\"" + *t + "\"" : std::string("none");
    };
    *os << "{registered " << flag(s.registered) << ", authenticated " << flag(s.authenticated) << ", header "
        << text(s.header) << ", stored " << text(s.stored) << "}";
}

}  // namespace Boltwick::Backend::Testing
