// The login and registration windows as a player uses them: the game booted as the binary boots
// against the real backend, the menu stood in for by a scene with the login scene's UI set-up,
// the windows opened as the profile window opens them, fields filled by tapping them and typing,
// buttons clicked by their paths, and the outcome read from the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/Auth.h"
#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"
#include "shell/LoginWindow.h"
#include "shell/RegistrationWindow.h"
#include "shell/tests/LoginTestSupport.h"
#include "ui_framework/glue/UIExtensions.h"

namespace LoginTesting {
namespace {

using Boltwick::Backend::Auth;
using Boltwick::Login::UI::Windows::LoginWindowSettings;
using Boltwick::Login::UI::Windows::RegistrationWindowSettings;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

// Both window paths end in a slash so that In() can append a child's name directly:
// "UICanvas/Windows/LoginWindow/" and "Email" give the field's full path.
constexpr const char* kLoginWindow = "UICanvas/Windows/LoginWindow/";
constexpr const char* kRegistrationWindow = "UICanvas/Windows/RegistrationWindow/";
// Compared with the hint as a whole, so it has to match the server's wording to the letter.
constexpr const char* kBadCredentials = "Unable to log in with provided credentials.";

std::string In(const char* window, const std::string& child) {
    return window + child;
}

class AccountWindows : public BootedGame {
protected:
    // A fatal failure here makes the test framework skip the test body, so no test runs on a game
    // that did not boot.
    void SetUp() override { ASSERT_TRUE(BootToStandInMenu()) << ::testing::PrintToString(Lines()); }

    // As the profile window opens them: the currency bar goes, the window's close brings it back.
    static void OpenLogin() {
        UIExtensions::HideScreen(nullptr, UIIDs::UserCurrencyPanel);
        auto settings = std::make_shared<LoginWindowSettings>();
        // The action captures nothing, so it can run long after this function has returned.
        settings->CloseAction = [] {
            UIExtensions::HideScreen(nullptr, UIIDs::LoginWindow);
            UIExtensions::ShowScreen(nullptr, UIIDs::UserCurrencyPanel);
        };
        UIExtensions::ShowScreen(nullptr, UIIDs::LoginWindow, settings);
    }
    static void OpenRegistration() {
        UIExtensions::HideScreen(nullptr, UIIDs::UserCurrencyPanel);
        auto settings = std::make_shared<RegistrationWindowSettings>();
        settings->CloseAction = [] {
            UIExtensions::HideScreen(nullptr, UIIDs::RegistrationWindow);
            UIExtensions::ShowScreen(nullptr, UIIDs::UserCurrencyPanel);
        };
        UIExtensions::ShowScreen(nullptr, UIIDs::RegistrationWindow, settings);
    }

    // The frame after the click lets the windows react before the caller looks at the screen. A
    // failed ASSERT leaves only this helper: the test is marked as failed but goes on with its
    // next line.
    void Click(const std::string& path) {
        std::string reason;
        ASSERT_TRUE(Engine::PointerInput::ClickPath(path, &reason)) << path << ": " << reason << "\n"
                                                                    << Engine::UITextView::Describe();
        loop.Step();
    }
    // Taps the field and types, a character a frame's worth at a time.
    void Type(const std::string& path, const std::string& text) {
        // The tap gives the field the focus, so it has to come before the typing. The text is
        // added to what the field holds: " more" typed into "secret words" gives "secret words
        // more".
        Click(path);
        Engine::Input::TypeText(text);
        loop.Step();
    }
    // Empties a field the way a player does, with backspaces.
    void Erase(const std::string& path) {
        Click(path);
        auto* field = Engine::PointerInput::FindByPath(path)->GetComponent<Engine::InputField>();
        Engine::Input::TypeText(std::string(field->GetText().size(), '\b'));
        loop.Step();
    }
    static std::string TextOf(const std::string& path) {
        return Engine::PointerInput::FindByPath(path)->GetComponent<Engine::InputField>()->GetText();
    }
    static Engine::Color TintOf(const std::string& path) {
        return Engine::PointerInput::FindByPath(path)
            ->GetComponent<Engine::InputField>()
            ->TargetGraphic()
            ->GetColor();
    }
    // Opaque white, 1 in all four channels, counts as untinted; a difference in a single channel,
    // alpha included, makes a tint.
    static bool IsTinted(const std::string& path) {
        const Engine::Color c = TintOf(path);
        return !(c.r == 1 && c.g == 1 && c.b == 1 && c.a == 1);
    }
    // Until the window's hint shows something.
    bool WaitForHint(const char* window) {
        // The hint follows an answer to a request, which can take many frames, so a single step
        // would not do.
        return loop.StepUntil([&] { return Shown(In(window, "Hint")); }, 20);
    }
    static std::string Hint(const char* window) {
        // Without a hint entry the result is an empty string, so a comparison with the expected
        // message fails and shows what was missing.
        for (const auto& e : Engine::UITextView::Entries())
            if (e.Path == In(window, "Hint")) return e.Text;
        return {};
    }
};

TEST_F(AccountWindows, ALoginToAnAccountOfTheServerReloadsTheLoginSceneAndTheMenuComesBackUnderIt) {
    // The backend is a real one and may keep accounts from earlier runs; a new GUID keeps the
    // address unused.
    const std::string email = Engine::NewGuidString() + "@player.test";
    const std::string password = "correct horse battery";
    // Makes the account without the game's own registration request, which is why Registrations()
    // still has to be 1 at the end.
    ASSERT_FALSE(RegisterElsewhere(email, password).empty());

    OpenLogin();
    Type(In(kLoginWindow, "Email"), email);
    Type(In(kLoginWindow, "Password"), password);
    EXPECT_EQ(StateOf(In(kLoginWindow, "LoginButton")), "enabled");
    Click(In(kLoginWindow, "LoginButton"));
    // The menu loaded once during the boot, so the second load is the one the login causes.
    ASSERT_TRUE(WaitForMenu(2)) << ::testing::PrintToString(Lines());

    EXPECT_EQ(Count("start", kLogin), 2) << "the window reloads the login scene";
    EXPECT_EQ(Count("loaded", kMenu), 2);
    EXPECT_EQ(RequestsTo("/auth/logout/").size(), 0u) << "the anonymous account is not logged out first";
    EXPECT_EQ(RequestsTo("/auth/login/").size(), 1u);
    EXPECT_EQ(Registrations(), 1) << "the login scene keeps the new account";
    EXPECT_FALSE(IsAutoregistrated());
    // A changed token alone could belong to another anonymous account; asking the backend for the
    // token's e-mail settles whose it is.
    const std::string token = StoredToken();
    EXPECT_NE(token, anonymousToken);
    EXPECT_EQ(backend.EmailOf(token), email) << "the game is signed in to that account";
}

TEST_F(AccountWindows, AWrongPasswordShowsTheServersMessageAndTheAnonymousAccountStaysSignedIn) {
    const std::string email = Engine::NewGuidString() + "@player.test";
    // The account has to exist, so that the password is the only thing wrong with the login.
    ASSERT_FALSE(RegisterElsewhere(email, "correct horse battery").empty());

    OpenLogin();
    Type(In(kLoginWindow, "Email"), email);
    Type(In(kLoginWindow, "Password"), "wrong horse battery");
    Click(In(kLoginWindow, "LoginButton"));
    ASSERT_TRUE(WaitForHint(kLoginWindow));

    EXPECT_EQ(Hint(kLoginWindow), kBadCredentials);
    EXPECT_FALSE(IsTinted(In(kLoginWindow, "Email"))) << "a message about the whole request tints no field";
    EXPECT_FALSE(IsTinted(In(kLoginWindow, "Password")));
    EXPECT_EQ(StateOf(In(kLoginWindow, "LoginButton")), "enabled") << "the player may try again";
    EXPECT_EQ(StoredToken(), anonymousToken);
    EXPECT_EQ(Auth::authenticated(), true);
    EXPECT_EQ(RequestsTo("/auth/logout/").size(), 0u);
    // A reload could also start some time after the refusal, so 480 frames pass before the scene
    // starts are counted.
    loop.Frames(8 * 60);
    EXPECT_EQ(Count("start", kLogin), 1) << "nothing is reloaded";
    EXPECT_EQ(ActiveScene(), kMenu);

    // Tapping a field clears the error state.
    Click(In(kLoginWindow, "Password"));
    EXPECT_FALSE(Shown(In(kLoginWindow, "Hint")));
}

// One refused request: the body is sent back as it stands with status 400, and the hint is the
// whole line expected on the screen.
struct RefusalCase {
    const char* what;
    bool registration;
    std::string body;
    std::string hint;
    bool emailTinted;
    bool passwordTinted;
};

TEST_F(AccountWindows, ARefusalShowsItsMessagesInOneLineAndTintsTheFieldsTheyAreAbout) {
    // The first body lists non_field_errors before email, yet the hint begins with both e-mail
    // messages. The order on the screen is therefore the window's and not the JSON's, and single
    // spaces join the messages across fields.
    const RefusalCase cases[] = {
        {"login: e-mail messages first, then the request's", false,
         R"({"non_field_errors":["Account locked."],"email":["Enter a valid email address.","Too long."]})",
         "Enter a valid email address. Too long. Account locked.", true, false},
        {"registration: only the password's", true, R"({"password1":["This password is too short."]})",
         "This password is too short.", false, true},
        {"registration: both", true, R"({"email":["Taken."],"password1":["Too short."]})",
         "Taken. Too short.", true, true},
        {"a refusal that is no message record", false, "<html>teapot</html>",
         "Something went wrong. Please try again.", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* window = c.registration ? kRegistrationWindow : kLoginWindow;
        if (c.registration)
            OpenRegistration();
        else
            OpenLogin();
        loop.Step();
        Type(In(window, "Email"), "someone@player.test");
        Type(In(window, "Password"), "a password");
        // The number of requests so far is also the index of the next one: after five requests,
        // at(5) is the one this click sends.
        const auto before = proxy.RequestCount();
        // Queued only now, right before the click, so that the prepared answer goes to this
        // request and the backend does not answer it.
        proxy.Enqueue(FaultServer::Reply::Answer(400, c.body));
        Click(In(window, c.registration ? "RegistrationButton" : "LoginButton"));
        ASSERT_TRUE(WaitForHint(window));
        ASSERT_EQ(proxy.Requests().at(before).Path, c.registration ? "/auth/registration/" : "/auth/login/");

        EXPECT_EQ(Hint(window), c.hint);
        EXPECT_EQ(IsTinted(In(window, "Email")), c.emailTinted);
        EXPECT_EQ(IsTinted(In(window, "Password")), c.passwordTinted);
        EXPECT_EQ(StateOf(In(window, "Email")), "enabled") << "the window can be used again";
        // Tapping a field takes the tints and the hint away.
        Click(In(window, "Email"));
        EXPECT_FALSE(Shown(In(window, "Hint")));
        EXPECT_FALSE(IsTinted(In(window, "Email")));
        EXPECT_FALSE(IsTinted(In(window, "Password")));
        // Closed so that the next row opens its window anew and does not type into fields this row
        // has filled.
        Click(In(window, "CloseButton"));
    }
    // Checked after all four refusals: none of them may replace the stored token.
    EXPECT_EQ(StoredToken(), anonymousToken);
}

TEST_F(AccountWindows, EachWindowsActionButtonWaitsForBothFields) {
    struct Step {
        const char* field;  // typed into, or erased when text is empty
        const char* text;
        const char* button;
    };
    // The steps build on each other within one open window. At the last one Email goes from empty
    // to "d" while Password still holds the "x" of the third step, so one typed character enables
    // the button again.
    const Step steps[] = {
        {nullptr, nullptr, "disabled"},  // both empty when it opens
        {"Email", "a@b.c", "disabled"},  // one is not enough
        {"Password", "x", "enabled"},    // one character in each
        {"Email", "", "disabled"},       // emptied again
        {"Email", "d", "enabled"},
    };
    // The open functions are static members of the fixture, so plain function pointers can hold
    // them.
    struct Window {
        const char* path;
        const char* action;
        void (*open)();
    } windows[] = {{kLoginWindow, "LoginButton", &OpenLogin},
                   {kRegistrationWindow, "RegistrationButton", &OpenRegistration}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.path);
        w.open();
        loop.Step();
        for (const auto& s : steps) {
            SCOPED_TRACE(s.field ? std::string(s.field) + " <- \"" + s.text + "\"" : std::string("opened"));
            // The field is tested before the text because the first step has null for both;
            // reading *s.text there would follow a null pointer. That step only checks the state
            // on opening.
            if (s.field != nullptr && *s.text != '\0') Type(In(w.path, s.field), s.text);
            if (s.field != nullptr && *s.text == '\0') Erase(In(w.path, s.field));
            EXPECT_EQ(StateOf(In(w.path, w.action)), s.button);
        }
        Click(In(w.path, "CloseButton"));
    }
}

TEST_F(AccountWindows, SwitchingWindowsCarriesTheTextsAndOnlyTheProfilesCloseActionBringsTheBarBack) {
    OpenLogin();
    loop.Step();
    // "money 100" is the text by which the currency bar is recognised; its absence means that the
    // bar is hidden.
    EXPECT_EQ(Visible().find("money 100"), std::string::npos) << "the currency bar makes way";
    Type(In(kLoginWindow, "Email"), "someone@player.test");
    Type(In(kLoginWindow, "Password"), "secret words");

    // Button names change their role with the window: here RegistrationButton switches windows,
    // while in the registration window it sends the request. LoginButton works the other way
    // round.
    Click(In(kLoginWindow, "RegistrationButton"));
    EXPECT_FALSE(Shown(In(kLoginWindow, "Title")));
    ASSERT_TRUE(Shown(In(kRegistrationWindow, "Title"))) << Visible();
    EXPECT_EQ(TextOf(In(kRegistrationWindow, "Email")), "someone@player.test");
    EXPECT_EQ(TextOf(In(kRegistrationWindow, "Password")), "secret words");
    EXPECT_EQ(StateOf(In(kRegistrationWindow, "RegistrationButton")), "enabled");

    // Back to the login window: no close action comes with it.
    Type(In(kRegistrationWindow, "Password"), " more");
    // The password was lengthened in the registration window, so finding "secret words more" in
    // the login window shows that the switch back carries the current texts and not the ones first
    // typed.
    Click(In(kRegistrationWindow, "LoginButton"));
    ASSERT_TRUE(Shown(In(kLoginWindow, "Title"))) << Visible();
    EXPECT_EQ(TextOf(In(kLoginWindow, "Password")), "secret words more");
    Click(In(kLoginWindow, "CloseButton"));
    EXPECT_TRUE(Shown(In(kLoginWindow, "Title"))) << "its close button does nothing";

    // The registration window opened as the profile window opens it closes back to the bar.
    OpenRegistration();
    loop.Step();
    Click(In(kRegistrationWindow, "CloseButton"));
    EXPECT_FALSE(Shown(In(kRegistrationWindow, "Title")));
    EXPECT_TRUE(Visible().find("money 100") != std::string::npos) << Visible();
}

TEST_F(AccountWindows, AWindowShownWithoutSettingsHasACloseButtonThatDoesNothing) {
    // As the login controller's Show opens the registration window.
    UIExtensions::ShowScreen(nullptr, UIIDs::RegistrationWindow);
    loop.Step();
    ASSERT_TRUE(Shown(In(kRegistrationWindow, "Title"))) << Visible();
    Click(In(kRegistrationWindow, "CloseButton"));
    EXPECT_TRUE(Shown(In(kRegistrationWindow, "Title")));
    // The window staying open is not enough: an action that threw would leave it open too, but
    // would show up in the log.
    EXPECT_EQ(log->Count(Engine::LogType::Exception), 0);
}

TEST_F(AccountWindows, ARegistrationMakesTheAccountAndTheMenuComesBackUnderIt) {
    const std::string email = Engine::NewGuidString() + "@player.test";
    OpenRegistration();
    loop.Step();
    Type(In(kRegistrationWindow, "Email"), email);
    // No answer is queued at the proxy, so the backend itself judges this e-mail and password, and
    // the password has to be one it accepts.
    Type(In(kRegistrationWindow, "Password"), "a long enough password");
    Click(In(kRegistrationWindow, "RegistrationButton"));
    ASSERT_TRUE(WaitForMenu(2)) << ::testing::PrintToString(Lines());

    EXPECT_EQ(Registrations(), 2) << "the anonymous one, then this one";
    EXPECT_EQ(Count("start", kLogin), 2);
    EXPECT_EQ(Count("loaded", kMenu), 2);
    // The flag has to be cleared here as after a login: the account now belongs to an e-mail
    // address.
    EXPECT_FALSE(IsAutoregistrated());
    EXPECT_EQ(backend.EmailOf(StoredToken()), email);
}

TEST_F(AccountWindows, TheWebSitesPagesOpenFromBothWindows) {
    struct Row {
        const char* window;
        void (*open)();
        const char* button;
        // Written without a leading slash because it is appended to proxy.Url("/").
        std::string page;
    } rows[] = {
        {kLoginWindow, &OpenLogin, "PrivacyButton", "policy.html"},
        {kLoginWindow, &OpenLogin, "PasswordRestoreButton", "auth/password-reset/"},
        {kRegistrationWindow, &OpenRegistration, "PrivacyButton", "policy.html"},
        {kRegistrationWindow, &OpenRegistration, "PasswordRestoreButton", "auth/password-reset/"},
    };
    // Neighbouring rows expect different pages. A button that opened nothing would leave the
    // previous row's address at the end of the list, and the comparison would fail.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.window) + row.button);
        row.open();
        loop.Step();
        Click(In(row.window, row.button));
        // Has to hold before back() is called, which is undefined on an empty list.
        ASSERT_FALSE(Engine::Application::OpenedUrls().empty());
        // By default the site is where the backend is.
        EXPECT_EQ(Engine::Application::OpenedUrls().back(), proxy.Url("/") + row.page);
        Click(In(row.window, "CloseButton"));
    }
}

}  // namespace
}  // namespace LoginTesting
