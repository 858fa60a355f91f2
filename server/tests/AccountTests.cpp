// Accounts and sessions over real HTTP: registration, login, re-signup, token confirmation,
// logout, the user record, and which token answers 401 when.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "server/tests/ServerTestSupport.h"

namespace Boltwick::Server::Tests {
namespace {

using Json = Engine::Json::Value;

std::string Dump(const Json& j) {
    return Engine::Json::DumpCompact(j);
}

class Accounts : public ServerTest {
protected:
    // The token travels in the JSON body here, not as the session token of the request, so a 401
    // is about the body's value.
    Answer Confirm(const std::string& token) { return Post("/auth/token/", Dump(Json{{"token", token}})); }
};

// Uses the token from registration directly, without a login in between, to read the user record,
// the profile and the starting possessions.
TEST_F(Accounts, RegistrationGivesATokenThatOpensTheAccount) {
    const auto token = Register("player@example.org");
    ASSERT_EQ(token.size(), 64u);
    const auto user = Get("/auth/user/", token);
    ASSERT_EQ(user.status, 200) << user.body;
    const auto j = user.Json();
    EXPECT_GT(j["pk"].get<int>(), 0);
    EXPECT_EQ(j["username"], "player@example.org");
    EXPECT_EQ(j["email"], "player@example.org");
    EXPECT_EQ(j["first_name"], "");
    EXPECT_EQ(j["last_name"], "");
    // A new account starts with the game's own start values, the first garage and the level-1 equipment.
    const auto profile = Get("/api/profile/", token).Json();
    EXPECT_EQ(profile["soft_money"], 10000);
    EXPECT_EQ(profile["hard_money"], 10);
    EXPECT_EQ(profile["level"], 1);
    EXPECT_EQ(profile["exp_max_range"], 100);
    EXPECT_EQ(Get("/api/userdata/garage/", token).Json()["garage"], 1);
    EXPECT_EQ(Get("/api/userdata/equipments/", token).Json().size(), 4u);
    // The raw body is compared, so an empty list has to be written as [] and not as null or left
    // out.
    EXPECT_EQ(Get("/api/userdata/cars/", token).body, "[]");
}

struct RegistrationRefusal {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    // Sent as it stands, which lets a case leave a member out or give it the wrong type.
    Json body;
    const char* field;  // the member that must carry a message
};

class RegistrationRefusals : public Accounts, public ::testing::WithParamInterface<RegistrationRefusal> {};

TEST_P(RegistrationRefusals, AnswerPerFieldMessages) {
    Register("taken@example.org");
    const auto a = Post("/auth/registration/", Dump(GetParam().body));
    ASSERT_EQ(a.status, 400) << a.body;
    EXPECT_FALSE(a.gzipped);
    const auto j = a.Json();
    // Stops the test when the member is absent, since the checks below index into it.
    ASSERT_TRUE(j.contains(GetParam().field)) << a.body;
    ASSERT_TRUE(j[GetParam().field].is_array());
    EXPECT_TRUE(j[GetParam().field][0].is_string());
}

// Each case is meant to break one rule, so the message can be expected under one field. The
// taken-address cases bring a username of their own, leaving the address as their only clash,
// while TakenUsername does the reverse with a new address. Two cases differ from the registered
// account only in upper and lower case and must still be refused.
const RegistrationRefusal RegistrationCases[] = {
    {"TakenEmail",
     {{"email", "taken@example.org"},
      {"username", "x"},
      {"password1", "12345678"},
      {"password2", "12345678"}},
     "email"},
    {"TakenEmailOtherCase",
     {{"email", "TAKEN@example.org"},
      {"username", "y"},
      {"password1", "12345678"},
      {"password2", "12345678"}},
     "email"},
    {"NotAnEmail", {{"email", "no-at-sign"}, {"password1", "12345678"}, {"password2", "12345678"}}, "email"},
    {"MissingEmail", {{"password1", "12345678"}, {"password2", "12345678"}}, "email"},
    {"ShortPassword",
     {{"email", "new@example.org"}, {"password1", "short"}, {"password2", "short"}},
     "password1"},
    {"PasswordsDiffer",
     {{"email", "new@example.org"}, {"password1", "12345678"}, {"password2", "87654321"}},
     "password1"},
    {"TakenUsername",
     {{"email", "new@example.org"},
      {"username", "Taken@Example.org"},
      {"password1", "12345678"},
      {"password2", "12345678"}},
     "username"},
    {"EmailNotText", {{"email", 5}, {"password1", "12345678"}, {"password2", "12345678"}}, "email"},
};

// Names each case after its own member, so a failure reads
// Cases/RegistrationRefusals.AnswerPerFieldMessages/ShortPassword instead of ending in an index.
INSTANTIATE_TEST_SUITE_P(Cases, RegistrationRefusals, ::testing::ValuesIn(RegistrationCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A wrong password and an unknown address must get the same status and a single general message,
// so neither is tied to a field.
TEST_F(Accounts, LoginWithWrongPasswordOrUnknownEmailIsANonFieldRefusal) {
    Register("a@example.org");
    for (const auto& body : {Json{{"email", "a@example.org"}, {"password", "wrong password"}},
                             Json{{"email", "nobody@example.org"}, {"password", "correct horse"}}}) {
        const auto a = Post("/auth/login/", Dump(body));
        ASSERT_EQ(a.status, 400) << a.body;
        EXPECT_EQ(a.Json()["non_field_errors"].size(), 1u) << a.body;
    }
    // A missing member is a mistake in the form, so it is reported under the member's name
    // instead.
    const auto missing = Post("/auth/login/", Dump(Json{{"password", "x"}}));
    EXPECT_EQ(missing.status, 400);
    EXPECT_TRUE(missing.Json().contains("email")) << missing.body;
}

TEST_F(Accounts, ANewerLoginEndsTheOlderSessionAndOnlyIt) {
    const auto first = Register("a@example.org");
    // A second account is opened before the new login, so the checks below can show that the login
    // ends one session and leaves this one alone.
    const auto other = Register("b@example.org");
    const auto second = Login("a@example.org");
    ASSERT_NE(first, second);
    EXPECT_EQ(Get("/api/profile/", first).status, 401) << "another session took the account over";
    EXPECT_EQ(Get("/api/profile/", second).status, 200);
    EXPECT_EQ(Get("/api/profile/", other).status, 200) << "other accounts keep their sessions";
    // The replaced token is refused for confirmation too, so confirming cannot bring the old
    // session back.
    EXPECT_EQ(Confirm(first).status, 401);
    // A login's own token keeps working as long as nothing newer comes.
    EXPECT_EQ(Confirm(second).Json()["token"], second);
}

// Posts the same body twice. The first time the address is unknown and an account is created; the
// second time it is a login, which gives a new token and ends the first one.
TEST_F(Accounts, ReSignupCreatesAMissingAccountAndOtherwiseLogsIn) {
    const auto body = Dump(Json{{"email", "again@example.org"}, {"password", "correct horse"}});
    const auto created = Post("/auth/re-signup/", body);
    ASSERT_EQ(created.status, 200) << created.body;
    const auto firstToken = created.Json()["token"].get<std::string>();
    EXPECT_EQ(Get("/auth/user/", firstToken).Json()["username"], "again@example.org");

    const auto again = Post("/auth/re-signup/", body);
    ASSERT_EQ(again.status, 200);
    const auto secondToken = again.Json()["token"].get<std::string>();
    EXPECT_NE(secondToken, firstToken);
    EXPECT_EQ(Get("/auth/user/", firstToken).status, 401);
    EXPECT_EQ(Get("/auth/user/", secondToken).status, 200);

    // With an existing address and another password the route must refuse, neither resetting the
    // password nor making a second account.
    const auto wrong =
        Post("/auth/re-signup/", Dump(Json{{"email", "again@example.org"}, {"password", "not it at all"}}));
    EXPECT_EQ(wrong.status, 400);
    EXPECT_TRUE(wrong.Json().contains("non_field_errors"));
}

TEST_F(Accounts, TokenConfirmationAnswersTheSameTokenOnEveryStartAndAcrossARestart) {
    const auto token = Register("a@example.org");
    // Confirming is not a login: repeated calls must neither replace the token nor use it up.
    for (int start = 0; start < 3; ++start) {
        const auto a = Confirm(token);
        ASSERT_EQ(a.status, 200) << a.body;
        EXPECT_EQ(a.Json()["token"], token);
    }
    // The new server object starts on the same data folder, so a session held only in memory would
    // be gone here.
    Restart();
    EXPECT_EQ(Confirm(token).Json()["token"], token);
    EXPECT_EQ(Get("/api/profile/", token).status, 200) << "sessions live in the database";
    // This token has the 64 characters of a real one, so its length does not give it away; the
    // next has the wrong form altogether. Both are 401, while a body without any token is a bad
    // request, 400.
    EXPECT_EQ(Confirm(std::string(64, 'a')).status, 401) << "an unknown token is refused";
    EXPECT_EQ(Confirm("not a token").status, 401);
    EXPECT_EQ(Post("/auth/token/", "{}").status, 400);
}

TEST_F(Accounts, LogoutEndsItsTokenOnly) {
    const auto token = Register("a@example.org");
    // 204 stands for success without content, hence the check for an empty body.
    const auto out = Post("/auth/logout/", "", token);
    EXPECT_EQ(out.status, 204);
    EXPECT_TRUE(out.body.empty());
    EXPECT_EQ(Get("/auth/user/", token).status, 401);
    EXPECT_EQ(Confirm(token).status, 401);
    // The account itself stays: a login opens it again.
    EXPECT_EQ(Get("/auth/user/", Login("a@example.org")).status, 200);
}

TEST_F(Accounts, UsernameChangeIsCheckedAndKept) {
    const auto token = Register("a@example.org");
    // Needed for the taken-name case below, since an account registered this way has its address
    // as username.
    Register("b@example.org");
    // The name contains quotation marks, so it must be unescaped when read and escaped again when
    // the user record is written.
    const auto ok = Patch("/auth/user/", R"({"username":"Night \"Rider\""})", token);
    ASSERT_EQ(ok.status, 200) << ok.body;
    EXPECT_EQ(Get("/auth/user/", token).Json()["username"], "Night \"Rider\"");

    // Each body is paired with the field its message must appear under. Raw strings keep the
    // backslash, so \t in the last body arrives as a JSON escape and turns into a tab only when
    // parsed.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"username":""})", "username"},               // blank
        {R"({"username":"b@EXAMPLE.org"})", "username"},  // taken, in another case
        {R"({"username":5})", "username"},                // not a text
        {R"({"nickname":"x"})", "nickname"},              // no such field
        {R"({"username":"tab\there"})", "username"},      // control character
    };
    for (const auto& [body, field] : refused) {
        const auto a = Patch("/auth/user/", body, token);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_TRUE(a.Json().contains(field)) << body << " -> " << a.body;
        EXPECT_FALSE(a.gzipped) << "refusals are never compressed";
    }
    // Read once more after the refusals to show that none of them changed the stored name.
    EXPECT_EQ(Get("/auth/user/", token).Json()["username"], "Night \"Rider\"");
}

TEST_F(Accounts, DatabaseHoldsNeitherPasswordsNorTokens) {
    const std::string password = "a very memorable secret";
    const auto token = Register("secret@example.org", password);
    Server().Stop();  // checkpoints the log into the file
    std::string bytes;
    // Both the database file and its write-ahead log are searched, since rows may still sit in the
    // log. If there is no log, the stream fails to open and adds nothing; each file gets a new
    // stringstream, so that failure does not carry over.
    for (const char* suffix : {"", "-wal"}) {
        std::ifstream in(Server().DataFolder() + "/boltwick.sqlite3" + suffix, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        bytes += s.str();
    }
    // Without this check a wrong path would give no bytes, and the two searches for secrets would
    // pass for nothing.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    // The address is stored as readable text. Finding it shows that the search looks at the
    // account's real data, which gives the two misses above their meaning.
    EXPECT_NE(bytes.find("secret@example.org"), std::string::npos);
}

}  // namespace
}  // namespace Boltwick::Server::Tests
