#include "server/Accounts.h"

#include <algorithm>

#include "engine/base/Json.h"
#include "server/Body.h"
#include "server/Errors.h"
#include "server/Things.h"
#include "server/Time.h"

namespace Boltwick::Server {

namespace DM = Backend::DataModel;

namespace {

constexpr std::size_t MaxEmail = 254;
constexpr std::size_t MaxName = 150;
constexpr std::size_t MinPassword = 8;
constexpr std::size_t MaxPassword = 1024;

constexpr const char* BadCredentials = "Unable to log in with provided credentials.";
constexpr const char* BadToken = "Invalid token.";

// E-mails and user names are unique without regard to ASCII case.
std::string Key(std::string_view text) {
    std::string key(text);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return key;
}

bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](unsigned char c) { return (c & 0xc0) != 0x80; }));
}

bool IsEmail(std::string_view text) {
    const auto at = text.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= text.size()) return false;
    if (text.find('@', at + 1) != std::string_view::npos) return false;
    return !HasControl(text) && text.find(' ') == std::string_view::npos;
}

void CheckUsername(const std::string& name, FieldErrors& errors) {
    if (HasControl(name)) errors.Add("username", "Enter a valid username.");
    if (CodePoints(name) > MaxName)
        errors.Add("username", "Ensure this field has no more than 150 characters.");
}

bool Exists(Connection& c, const char* sql, const std::string& key, std::int64_t except = 0) {
    auto st = c.Prepare(sql);
    st.Bind(1, key).Bind(2, except);
    return st.Step();
}

constexpr const char* EmailTaken = "SELECT 1 FROM users WHERE email_key = ?1 AND id <> ?2";
constexpr const char* UsernameTaken = "SELECT 1 FROM users WHERE username_key = ?1 AND id <> ?2";

}  // namespace

Accounts::Accounts(Database& db, const Catalogue& catalogue, int passwordIterations)
    : db_(db),
      catalogue_(catalogue),
      iterations_(std::max(passwordIterations, Crypto::MinPasswordIterations)) {}

std::string Accounts::Register(const Engine::Json::Value& body) {
    FieldReader r(body);
    const auto email = r.Text("email", true, MaxEmail);
    auto username = r.Text("username", false, 4 * MaxName);
    const auto password1 = r.Text("password1", true, MaxPassword, true);
    const auto password2 = r.Text("password2", true, MaxPassword, true);
    auto& errors = r.Errors();
    if (email && !IsEmail(*email)) errors.Add("email", "Enter a valid email address.");
    if (!username && email) username = email;
    if (username) CheckUsername(*username, errors);
    if (password1 && password1->size() < MinPassword)
        errors.Add("password1", "This password is too short. It must contain at least 8 characters.");
    if (password1 && password2 && *password1 != *password2)
        errors.Add("password1", "The two password fields didn't match.");
    r.ThrowIfAny();
    db_.Read([&](Connection& c) {
        if (Exists(c, EmailTaken, Key(*email)))
            errors.Add("email", "A user is already registered with this e-mail address.");
        if (Exists(c, UsernameTaken, Key(*username)))
            errors.Add("username", "A user with that username already exists.");
    });
    r.ThrowIfAny();
    return Create(*email, *username, *password1);
}

Accounts::Credentials Accounts::ReadLogin(const Engine::Json::Value& body) {
    FieldReader r(body);
    const auto email = r.Text("email", true, MaxEmail);
    const auto password = r.Text("password", true, MaxPassword, true);
    r.ThrowIfAny();
    return {*email, *password};
}

std::string Accounts::Login(const Engine::Json::Value& body) {
    const auto credentials = ReadLogin(body);
    const auto user = CheckPassword(credentials.email, credentials.password);
    if (!user) throw HttpError(400, NonFieldErrors, BadCredentials);
    return db_.Write([&](Connection& c) { return NewSession(c, *user); });
}

std::string Accounts::ReSignup(const Engine::Json::Value& body) {
    const auto credentials = ReadLogin(body);
    const bool known = db_.Read([&](Connection& c) { return Exists(c, EmailTaken, Key(credentials.email)); });
    if (known) return Login(body);
    FieldErrors errors;
    if (!IsEmail(credentials.email)) errors.Add("email", "Enter a valid email address.");
    CheckUsername(credentials.email, errors);
    if (credentials.password.size() < MinPassword)
        errors.Add("password", "This password is too short. It must contain at least 8 characters.");
    if (!errors.Empty()) throw HttpError(400, errors);
    return Create(credentials.email, credentials.email, credentials.password);
}

std::string Accounts::Confirm(const Engine::Json::Value& body) {
    FieldReader r(body);
    const auto token = r.Text("token", true, 256);
    r.ThrowIfAny();
    if (!Crypto::IsTokenText(*token)) throw HttpError(401, NonFieldErrors, BadToken);
    const auto hash = Crypto::Sha256(*token);
    const bool current = db_.Read([&](Connection& c) {
        auto st = c.Prepare("SELECT 1 FROM sessions WHERE token_hash = ?1");
        st.BindBlob(1, hash.data(), hash.size());
        return st.Step();
    });
    if (!current) throw HttpError(401, NonFieldErrors, BadToken);
    // The same token: the game keeps the one it stored and refreshes with it on every start.
    return *token;
}

std::optional<Caller> Accounts::Authenticate(Connection& c, std::string_view authorization) {
    constexpr std::string_view scheme = "Token ";
    if (authorization.substr(0, scheme.size()) != scheme) return std::nullopt;
    const auto token = authorization.substr(scheme.size());
    if (!Crypto::IsTokenText(token)) return std::nullopt;
    Caller caller;
    caller.tokenHash = Crypto::Sha256(token);
    auto st = c.Prepare("SELECT user_id FROM sessions WHERE token_hash = ?1");
    st.BindBlob(1, caller.tokenHash.data(), caller.tokenHash.size());
    if (!st.Step()) return std::nullopt;
    caller.user = st.Int(0);
    return caller;
}

void Accounts::Logout(Connection& c, const Caller& caller) {
    auto st = c.Prepare("DELETE FROM sessions WHERE token_hash = ?1");
    st.BindBlob(1, caller.tokenHash.data(), caller.tokenHash.size()).Run();
}

DM::Auth::User Accounts::User(Connection& c, std::int64_t user) {
    auto st = c.Prepare("SELECT id, username, email, first_name, last_name FROM users WHERE id = ?1");
    st.Bind(1, user);
    if (!st.Step()) throw HttpError(404, NonFieldErrors, "No such account.");
    DM::Auth::User u;
    u.pk = static_cast<std::int32_t>(st.Int(0));
    u.username = st.Text(1);
    u.email = st.Text(2);
    u.first_name = st.Text(3);
    u.last_name = st.Text(4);
    return u;
}

DM::Auth::User Accounts::ChangeUser(Connection& c, std::int64_t user, const Engine::Json::Value& body) {
    FieldReader r(body);
    r.OnlyKnown({"username", "first_name", "last_name"});
    const auto username = r.Text("username", false, 4 * MaxName);
    const auto first = r.Text("first_name", false, MaxName, true);
    const auto last = r.Text("last_name", false, MaxName, true);
    auto& errors = r.Errors();
    if (errors.Empty() && !username && !first && !last) errors.Add(NonFieldErrors, "Nothing to change.");
    if (username) {
        CheckUsername(*username, errors);
        if (errors.Empty() && Exists(c, UsernameTaken, Key(*username), user))
            errors.Add("username", "A user with that username already exists.");
    }
    r.ThrowIfAny();
    if (username) {
        auto st = c.Prepare("UPDATE users SET username = ?2, username_key = ?3 WHERE id = ?1");
        st.Bind(1, user).Bind(2, *username).Bind(3, Key(*username)).Run();
    }
    if (first) {
        auto st = c.Prepare("UPDATE users SET first_name = ?2 WHERE id = ?1");
        st.Bind(1, user).Bind(2, *first).Run();
    }
    if (last) {
        auto st = c.Prepare("UPDATE users SET last_name = ?2 WHERE id = ?1");
        st.Bind(1, user).Bind(2, *last).Run();
    }
    return User(c, user);
}

std::string Accounts::Create(const std::string& email, const std::string& username,
                             const std::string& password) {
    // The slow hash runs before the write lock is taken.
    const auto hash = Crypto::HashPassword(password, iterations_);
    const auto now = NowSeconds();
    try {
        return db_.Write([&](Connection& c) {
            std::int64_t user = 0;
            {
                auto st = c.Prepare(
                    "INSERT INTO users (email, email_key, username, username_key, password_hash, "
                    "password_salt, "
                    "password_iterations, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) RETURNING id");
                st.Bind(1, email)
                    .Bind(2, Key(email))
                    .Bind(3, username)
                    .Bind(4, Key(username))
                    .BindBlob(5, hash.hash.data(), hash.hash.size())
                    .BindBlob(6, hash.salt.data(), hash.salt.size())
                    .Bind(7, hash.iterations)
                    .Bind(8, now);
                st.Step();
                user = st.Int(0);
            }
            Things::CreateProfile(c, user);
            Things::Add(c, catalogue_, user, ThingKind::Garage, catalogue_.StarterGarage(), now);
            for (const auto id : catalogue_.StarterEquipment())
                Things::Add(c, catalogue_, user, ThingKind::Equipment, id, now);
            return NewSession(c, user);
        });
    } catch (const SqliteError& e) {
        if (!e.IsConstraint()) throw;
        // Another registration with the same address or name got there first.
        const bool emailTaken = db_.Read([&](Connection& c) { return Exists(c, EmailTaken, Key(email)); });
        if (emailTaken)
            throw HttpError(400, "email", "A user is already registered with this e-mail address.");
        throw HttpError(400, "username", "A user with that username already exists.");
    }
}

std::string Accounts::NewSession(Connection& c, std::int64_t user) {
    {
        auto st = c.Prepare("DELETE FROM sessions WHERE user_id = ?1");
        st.Bind(1, user).Run();
    }
    auto token = Crypto::NewToken();
    const auto hash = Crypto::Sha256(token);
    auto st = c.Prepare("INSERT INTO sessions (token_hash, user_id, created_at) VALUES (?1, ?2, ?3)");
    st.BindBlob(1, hash.data(), hash.size()).Bind(2, user).Bind(3, NowSeconds()).Run();
    return token;
}

std::optional<std::int64_t> Accounts::CheckPassword(const std::string& email, const std::string& password) {
    struct Row {
        std::int64_t id = 0;
        Crypto::PasswordHash hash;
    };
    const auto row = db_.Read([&](Connection& c) -> std::optional<Row> {
        auto st = c.Prepare(
            "SELECT id, password_hash, password_salt, password_iterations FROM users WHERE email_key = ?1");
        st.Bind(1, Key(email));
        if (!st.Step()) return std::nullopt;
        Row r;
        r.id = st.Int(0);
        r.hash.hash = st.Blob(1);
        r.hash.salt = st.Blob(2);
        r.hash.iterations = static_cast<int>(st.Int(3));
        return r;
    });
    if (!row) {
        // Spend the same time as for a known address, so answers do not tell which exist.
        Crypto::HashPassword(password, iterations_);
        return std::nullopt;
    }
    if (!Crypto::VerifyPassword(password, row->hash)) return std::nullopt;
    return row->id;
}

}  // namespace Boltwick::Server
