#pragma once
// The account flow's settings and the one spelling of its preference key.
//  - the generated-mail domain of anonymous accounts (setting "generated_mail_domain")
//  - the game's web site (setting "website_url", by default the backend's base URL) and its
//    password-reset and privacy pages
//  - NewAnonymousAccount: fresh credentials for an account nobody types
// Settings are read at every call, so a test may change them between runs of the flow.
#include <string>

namespace Boltwick::Login {

// An e-mail address and a password that exist nowhere but in the registration request.
struct AnonymousAccount {
    std::string email;
    std::string password;
};

class LoginSettings {
public:
    // true while the signed-in account is the one made automatically (the profile window reads it,
    // default true); false after a login or registration through the windows.
    static constexpr const char* IsAutoregistratedKey = "IsAutoregistrated";

    static constexpr const char* MailDomainSetting = "generated_mail_domain";
    static constexpr const char* WebsiteSetting = "website_url";
    // Used when the setting is missing, so a generated address is still one the backend takes.
    static constexpr const char* DefaultMailDomain = "players.boltwick.invalid";

    static std::string GeneratedMailDomain();
    // Ends in "/".
    static std::string WebsiteUrl();
    static std::string PasswordResetPage();
    static std::string PrivacyPage();

    // Two fresh GUID texts from the system's cryptographic source: the first + "@" + the mail
    // domain is the e-mail, the second the password. Throws std::system_error when the system has
    // no random bytes to give (never a weaker source).
    static AnonymousAccount NewAnonymousAccount();
};

}  // namespace Boltwick::Login
