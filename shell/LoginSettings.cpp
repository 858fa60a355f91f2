/*
 * Resolves the account flow's addresses from settings with fallbacks, and builds anonymous
 * credentials on the mail domain found that way.
 */
#include "shell/LoginSettings.h"

#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "http_client/HTTPv2.h"

namespace Boltwick::Login {

namespace {

// A setting that is present but empty counts as missing, so the fallback applies to both.
std::string SettingOr(const char* name, const std::string& fallback) {
    if (!Engine::Application::HasSetting(name)) return fallback;
    std::string value = Engine::Application::Setting(name);
    return value.empty() ? fallback : value;
}

}  // namespace

std::string LoginSettings::GeneratedMailDomain() {
    return SettingOr(MailDomainSetting, DefaultMailDomain);
}

std::string LoginSettings::WebsiteUrl() {
    std::string url = SettingOr(WebsiteSetting, Backend::HTTP::HTTPv2::url());
    // The page methods append their paths directly, so host/game must become host/game/ first. An
    // empty address stays empty.
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

std::string LoginSettings::PasswordResetPage() {
    return WebsiteUrl() + "auth/password-reset/";
}

std::string LoginSettings::PrivacyPage() {
    return WebsiteUrl() + "policy.html";
}

AnonymousAccount LoginSettings::NewAnonymousAccount() {
    AnonymousAccount account;
    account.email = Engine::NewGuidString() + "@" + GeneratedMailDomain();
    // A second GUID, so the password cannot be worked out from the e-mail address.
    account.password = Engine::NewGuidString();
    return account;
}

}  // namespace Boltwick::Login
