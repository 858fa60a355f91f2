/*
 * These helpers hold no state, so the account windows share them as static calls. ReadRefusal
 * splits failed requests in two: a refusal whose body the caller's reader accepts, and everything
 * else, which goes through ShowUnreadableFailure to the log and the hint. Missing widgets are
 * skipped.
 */
#include "shell/AccountWindow.h"

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "http_client/ApiException.h"
#include "shell/LocalizationExtensions.h"
#include "shell/LoginSettings.h"

namespace Boltwick::Login::UI::Windows::Detail {

using namespace Boltwick::Localization::Literals;

void AccountWindowParts::OpenPasswordResetPage() {
    Engine::Application::OpenURL(LoginSettings::PasswordResetPage());
}

void AccountWindowParts::OpenPrivacyPage() {
    Engine::Application::OpenURL(LoginSettings::PrivacyPage());
}

void AccountWindowParts::Tint(Engine::InputField* field, Engine::Color color) {
    if (field == nullptr) return;
    if (Engine::Graphic* graphic = field->TargetGraphic()) graphic->SetColor(color);
}

void AccountWindowParts::ShowHint(Engine::Text* hint, const std::vector<std::string>& messages) {
    if (hint == nullptr) return;
    std::string line;
    for (const auto& message : messages) {
        // "a" and "b" become "a b". An empty list still activates the hint, with empty text.
        if (!line.empty()) line += ' ';
        line += message;
    }
    hint->SetText(line);
    hint->gameObject()->SetActive(true);
}

void AccountWindowParts::ShowUnreadableFailure(Engine::Text* hint, const char* window,
                                               const std::exception_ptr& failure) {
    // Stays in use when the exception does not derive from std::exception. The failure must not be
    // null, as rethrowing a null pointer is undefined.
    std::string what = "an unknown failure";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        // Neither a refusal's what() nor a decoding error's names the body or the credentials.
        what = e.what();
    } catch (...) {
    }
    Engine::Log::Warning(std::string("[") + window +
                         "] the request ended without a readable answer: " + what);
    ShowHint(hint, {Localization::LocalizationExtensions::Localize("account_request_failed"_loc)});
}

bool AccountWindowParts::ReadRefusal(const std::exception_ptr& failure, Engine::Text* hint,
                                     const char* window,
                                     const std::function<void(const std::string& body)>& read) {
    try {
        std::rethrow_exception(failure);
    } catch (const Backend::HTTP::ApiException& e) {
        // The outer catch (...) does not cover exceptions thrown inside this handler, hence the
        // inner try. When read throws a std::exception, the original refusal is what gets logged,
        // not the reader's error.
        try {
            read(e.body);
            return true;
        } catch (const std::exception&) {
            // Not the refusal record: shown as an unreadable answer below.
        }
    } catch (...) {
    }
    ShowUnreadableFailure(hint, window, failure);
    return false;
}

}  // namespace Boltwick::Login::UI::Windows::Detail
