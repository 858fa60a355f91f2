// The profile window as a player uses it, through the account service against the real backend:
// the name read and renamed (accepted, refused, unchanged, empty), the buttons an account sees,
// the experience bar, the daily revenue, and the kept state that only a real account change resets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Guid.h"
#include "engine/core/SceneObject.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/EventsExtensions.h"
#include "shell/GameData.h"
#include "shell/LocalStorage.h"
#include "shell/LoginSettings.h"
#include "shell/ProfileWindow.h"
#include "shell/SaveEvents.h"
#include "shell/UsernameTextUpdaterWorkaround.h"
#include "shell/tests/ProfileTestServer.h"
#include "shell/tests/ProfileTestSupport.h"

namespace ProfileTesting {
namespace {

using Boltwick::Profile::UI::Windows::ProfileWindow;
using Boltwick::Profile::UI::Windows::ProfileWindowSettings;
using LoginTesting::FaultServer;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

// Compared letter for letter with the hint, so a change in the refusal's wording fails the test.
constexpr const char* kTaken = "A user with that username already exists.";

// Adds to the menu fixture the name the server holds at the start, as the value that refused and
// unchanged renames must come back to.
class ProfileWindows : public MenuWindows {
protected:
    void SetUp() override {
        MenuWindows::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // setup would go on with no menu or token.
        if (HasFatalFailure()) return;
        // The menu's start read the account's name.
        ASSERT_TRUE(loop.StepUntil([] { return Nickname() && Nickname()->Value != "Player"; }, 20));
        // Read straight from the backend, not from the game, so the tests compare against an
        // independent value.
        serverName = UsernameOf(BackendUrl(), anonymousToken);
        ASSERT_FALSE(serverName.empty());
    }

    // Opens the window with a minimum of 0 and runs two frames before looking for the name field.
    // With the defaults the bar stands at 150 of 600. The ASSERT ends only this helper, not the
    // calling test.
    void OpenProfile(int level = 3, float current = 150, float target = 600) {
        auto settings = std::make_shared<ProfileWindowSettings>();
        settings->Level = level;
        settings->MinExperience = 0;
        settings->CurrentExperience = current;
        settings->MaxExperience = target;
        UIExtensions::ShowScreen(nullptr, UIIDs::ProfileWindow, settings);
        loop.Frames(2);
        ASSERT_NE(Field(In(kProfile, "Username")), nullptr) << Engine::UITextView::Describe();
    }
    // Reads the field without a null check, so the window must be open, as it is after
    // OpenProfile.
    std::string NameField() const { return Field(In(kProfile, "Username"))->GetText(); }
    bool NameFieldUsable() const { return Field(In(kProfile, "Username"))->IsInteractable(); }
    // The field is locked while a rename is under way, so its becoming usable again marks the
    // answer as handled. Call it after the rename has been sent, since an idle field passes at
    // once.
    bool WaitForNameField() {
        return loop.StepUntil([this] { return NameFieldUsable(); }, 20);
    }
    int Renames() const {
        int n = 0;
        // Reading the name and renaming share one path, so only the method tells a rename from a
        // read.
        for (const auto& r : RequestsTo("/auth/user/"))
            if (r.Method == "PATCH") ++n;
        return n;
    }

    std::string serverName;
};

TEST_F(ProfileWindows, AnAcceptedRenameIsHeldByTheServerAndShownInTheFieldAndTheNameLabels) {
    // A label outside the window, to show that a rename also reaches name texts elsewhere in the
    // scene.
    auto label = Engine::SceneObject::Create("NameLabel");
    label->AddComponent<Engine::Text>();
    label->AddComponent<Boltwick::Profile::UI::UsernameTextUpdaterWorkaround>();
    OpenProfile();
    EXPECT_EQ(NameField(), serverName) << "the field shows the name the menu's start read";

    // Part of a fresh GUID keeps the name from clashing with one the backend already holds, which
    // would turn the acceptance into a refusal.
    const std::string name = "Racer" + Engine::NewGuidString().substr(0, 8);
    Retype(In(kProfile, "Username"), name + "\n");
    EXPECT_FALSE(NameFieldUsable()) << "the field waits for the backend";
    ASSERT_TRUE(WaitForNameField());

    // The name is checked at the server first, then in the shared nickname data, the field and the
    // outside label, so a failure shows how far it travelled.
    EXPECT_EQ(UsernameOf(BackendUrl(), anonymousToken), name);
    EXPECT_EQ(Nickname()->Value, name);
    EXPECT_EQ(NameField(), name);
    EXPECT_EQ(label->GetComponent<Engine::Text>()->GetText(), name);
    EXPECT_EQ(TextAt(In(kProfile, "Hint")), "");
}

TEST_F(ProfileWindows, ANameAnotherPlayerHoldsIsRefusedUnderTheFieldForThreeSecondsFromTheLastRefusal) {
    const std::string taken = "Taken" + Engine::NewGuidString().substr(0, 8);
    // A second account takes the name first. The refusal then comes from the backend's own rule
    // and not from a scripted answer.
    const std::string other = RegisterElsewhere(Engine::NewGuidString() + "@player.test", "other password 1");
    ASSERT_TRUE(RenameElsewhere(BackendUrl(), other, taken));
    OpenProfile();

    Retype(In(kProfile, "Username"), taken + "\n");
    ASSERT_TRUE(WaitForNameField());
    EXPECT_EQ(TextAt(In(kProfile, "Hint")), kTaken);
    EXPECT_EQ(NameField(), serverName) << "the old name comes back";
    EXPECT_EQ(UsernameOf(BackendUrl(), anonymousToken), serverName);

    // A second refusal 2 s later: its message stays a full 3 s, the first timer does not end it.
    loop.Frames(120);
    ASSERT_EQ(TextAt(In(kProfile, "Hint")), kTaken);
    Retype(In(kProfile, "Username"), taken + "\n");
    ASSERT_TRUE(WaitForNameField());
    EXPECT_EQ(NameField(), serverName);
    // At 60 frames a second, 150 frames are 2.5 s after the second refusal and at least 4.5 s
    // after the first. A timer left from the first would have cleared the hint by now.
    loop.Frames(150);
    EXPECT_EQ(TextAt(In(kProfile, "Hint")), kTaken) << "4.5 s after the first refusal";
    // Another 60 frames make 3.5 s since the second refusal, past its own 3 s.
    loop.Frames(60);
    EXPECT_FALSE(Shown(In(kProfile, "Hint"))) << "3 s after the second";
}

TEST_F(ProfileWindows, ARefusalWithoutNameReasonsShowsNothingAndRestoresTheField) {
    OpenProfile();
    // The window's profile read goes first, so the scripted answers reach the renames.
    ASSERT_TRUE(loop.StepUntil([] { return TextAt(In(kProfile, "Revenue")) != "--"; }, 20));
    // Three refusals with nothing to show: an empty list of name reasons, a reason that belongs to
    // no field, and a body that is not JSON. Each must still unlock the field and bring the old
    // name back.
    for (const char* body : {"{\"username\": []}", "{\"non_field_errors\": [\"No.\"]}", "not json"}) {
        SCOPED_TRACE(body);
        // Queued before the edit ends, because ending it sends the request that takes this answer.
        proxy.Enqueue(FaultServer::Reply::Answer(400, body));
        Retype(In(kProfile, "Username"), "Someone\n");
        EXPECT_FALSE(NameFieldUsable());
        ASSERT_TRUE(WaitForNameField());
        EXPECT_EQ(NameField(), serverName);
        EXPECT_FALSE(Shown(In(kProfile, "Hint")));
    }
}

TEST_F(ProfileWindows, AnUnchangedOrEmptiedNameSendsNothingAndTheFieldShowsTheCurrentName) {
    OpenProfile();
    struct Row {
        std::string typed;
        const char* proves;
    };
    // Built at run time because the first row needs the name read in SetUp.
    const std::vector<Row> rows = {
        {serverName, "the unchanged name is no rename"},
        {"", "an emptied field gets the current name back"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proves);
        Retype(In(kProfile, "Username"), row.typed + "\n");
        // A few frames leave time for a wrongly sent rename to appear before the count is checked.
        // The count covers the whole test, so it must stay 0 through both rows.
        loop.Frames(5);
        EXPECT_EQ(Renames(), 0);
        EXPECT_EQ(NameField(), serverName);
        EXPECT_TRUE(NameFieldUsable());
    }
}

TEST_F(ProfileWindows, AnAnonymousAccountSeesRegisterAndLoginARegisteredOneOnlyLogout) {
    struct Row {
        int stored;  // -1: no value stored
        bool anonymous;
        const char* proves;
    };
    const Row rows[] = {
        {-1, true, "a missing flag counts as an automatic account"},
        {1, true, "an automatic account"},
        {0, false, "an account the player signed in to"},
    };
    const char* key = Boltwick::Login::LoginSettings::IsAutoregistratedKey;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proves);
        // The missing flag needs a real delete, since the key may still hold a value from the
        // menu's start. The flag is set before the window opens so that the buttons are laid out
        // from it.
        if (row.stored < 0)
            Engine::Preferences::DeleteKey(key);
        else
            Engine::Preferences::SetInt(key, row.stored);
        OpenProfile();
        EXPECT_EQ(Shown(In(kProfile, "RegisterButton")), row.anonymous);
        EXPECT_EQ(Shown(In(kProfile, "LoginButton")), row.anonymous);
        EXPECT_EQ(Shown(In(kProfile, "LogoutButton")), !row.anonymous);
        // Closes the window and lets it finish, so the next row opens it anew with its own flag.
        UIExtensions::HideScreen(nullptr, UIIDs::ProfileWindow);
        loop.Frames(30);
    }
}

TEST_F(ProfileWindows, ShowsLevelAndExperienceAndTheRevenuePlaceholderUntilTheServersValueArrives) {
    // Queued before the window opens, because opening it starts the profile read. Holding that
    // answer back leaves time to see the placeholder.
    proxy.Enqueue(HeldForward(1.0));
    OpenProfile(3, 150, 600);
    EXPECT_EQ(TextAt(In(kProfile, "Level")), "3 level");
    EXPECT_EQ(TextAt(In(kProfile, "Exp")), "150");
    EXPECT_EQ(TextAt(In(kProfile, "MinExp")), "0");
    EXPECT_EQ(TextAt(In(kProfile, "MaxExp")), "600");
    auto* bar = Engine::PointerInput::FindByPath(In(kProfile, "ExpBar"))->GetComponent<Engine::Image>();
    // 150 of 600 is a quarter of the bar.
    EXPECT_NEAR(bar->FillAmount(), 0.25f, 1e-5f);
    EXPECT_EQ(TextAt(In(kProfile, "Revenue")), "--");

    // The expected value is read by a separate client, and a revenue of 120 would have to appear
    // as "+ 120". The window's own answer is then awaited by stepping the loop.
    const auto revenue = RevenueOf(BackendUrl(), anonymousToken);
    ASSERT_TRUE(revenue.has_value());
    const std::string expected = "+ " + std::to_string(*revenue);
    EXPECT_TRUE(loop.StepUntil([&] { return TextAt(In(kProfile, "Revenue")) == expected; }, 20))
        << TextAt(In(kProfile, "Revenue"));
}

TEST_F(ProfileWindows, AFailedProfileReadLeavesThePlaceholderAndALevelWithoutTargetAnEmptyBar) {
    // Takes the window's profile read, so the revenue has no value to show and the dashes must
    // remain after 30 frames.
    proxy.Enqueue(FaultServer::Reply::Answer(500, "{}"));
    OpenProfile(1, 40, 0);
    loop.Frames(30);
    EXPECT_EQ(TextAt(In(kProfile, "Revenue")), "--");
    auto* bar = Engine::PointerInput::FindByPath(In(kProfile, "ExpBar"))->GetComponent<Engine::Image>();
    EXPECT_EQ(bar->FillAmount(), 0.0f) << "a target of 0 is no division by zero";
}

// Needs neither the game nor the backend, as the fill is a static function of two numbers. 150/600
// gives 0.25, while targets of 0 and -5 both count as no target and give 0.
TEST(ProfileWindowFill, IsCurrentOverTargetAndEmptyWithoutATarget) {
    struct Row {
        float current, target, fill;
    } rows[] = {{150, 600, 0.25f}, {600, 600, 1.0f}, {0, 600, 0.0f}, {40, 0, 0.0f}, {40, -5, 0.0f}};
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(ProfileWindow::ExperienceFill(row.current, row.target), row.fill)
            << row.current << "/" << row.target;
}

TEST_F(ProfileWindows, AnAbandonedLoginKeepsTheSaveAndASuccessfulOneResetsIt) {
    // Holding the pointer lets the test tell the same save object from an equal new one. The 77 is
    // a mark that a fresh save, which starts at 0, would not carry.
    auto kept = Boltwick::Save::LocalStorage::GameData();
    ASSERT_NE(kept, nullptr);
    kept->SubscribersFromRacesCount = 77;

    OpenProfile();
    Click(In(kProfile, "LoginButton"));
    loop.Frames(30);
    Click("UICanvas/Windows/LoginWindow/CloseButton");
    // A save sent after the login window is closed gives a reset left over from opening it the
    // chance to show in the checks below.
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(this, Boltwick::Save::SaveDataEvent{});
    loop.Frames(5);
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData(), kept) << "closing the window resets nothing";
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->SubscribersFromRacesCount, 77);

    const std::string email = Engine::NewGuidString() + "@player.test";
    const std::string password = "correct horse battery";
    // The account is made directly at the backend, so the game has a different account to sign in
    // to while still playing as the first.
    ASSERT_FALSE(RegisterElsewhere(email, password).empty());
    UIExtensions::HideScreen(nullptr, UIIDs::ProfileWindow);
    loop.Frames(30);
    OpenProfile();
    Click(In(kProfile, "LoginButton"));
    loop.Frames(30);
    Retype("UICanvas/Windows/LoginWindow/Email", email);
    Retype("UICanvas/Windows/LoginWindow/Password", password);
    Click("UICanvas/Windows/LoginWindow/LoginButton");
    // SetUp waited for the first start of the menu, and a successful login has to bring a second
    // one. Only then is the save read again through the accessor, since `kept` still points to the
    // old object.
    ASSERT_TRUE(WaitForMenu(2)) << ::testing::PrintToString(Lines());
    ASSERT_NE(Boltwick::Save::LocalStorage::GameData(), nullptr);
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->SubscribersFromRacesCount, 0)
        << "the other account's save starts empty";
}

// Reaches the login window by way of registration instead of directly. The 77 must survive the
// opening of both windows and be gone only once the login has succeeded.
TEST_F(ProfileWindows, TheResetTravelsFromTheRegistrationWindowToTheLoginWindowItOpens) {
    Boltwick::Save::LocalStorage::GameData()->SubscribersFromRacesCount = 77;
    const std::string email = Engine::NewGuidString() + "@player.test";
    const std::string password = "correct horse battery";
    ASSERT_FALSE(RegisterElsewhere(email, password).empty());

    OpenProfile();
    Click(In(kProfile, "RegisterButton"));
    loop.Frames(30);
    Click("UICanvas/Windows/RegistrationWindow/LoginButton");
    loop.Frames(30);
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->SubscribersFromRacesCount, 77);
    Retype("UICanvas/Windows/LoginWindow/Email", email);
    Retype("UICanvas/Windows/LoginWindow/Password", password);
    Click("UICanvas/Windows/LoginWindow/LoginButton");
    ASSERT_TRUE(WaitForMenu(2)) << ::testing::PrintToString(Lines());
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->SubscribersFromRacesCount, 0);
}

TEST_F(ProfileWindows, LogoutResetsTheKeptStateAtOnceAndPrivacyOpensTheLoginWindowsPage) {
    // Marks the account as one the player signed in to, which is what makes the window show the
    // logout button. It has to be set before the window opens.
    Engine::Preferences::SetInt(Boltwick::Login::LoginSettings::IsAutoregistratedKey, 0);
    Boltwick::Save::LocalStorage::GameData()->SubscribersFromRacesCount = 77;
    OpenProfile();
    Click(In(kProfile, "PrivacyButton"));
    // Stops the test when no page was opened, because taking the last element of an empty list is
    // undefined.
    ASSERT_FALSE(Engine::Application::OpenedUrls().empty());
    EXPECT_EQ(Engine::Application::OpenedUrls().back(), Boltwick::Login::LoginSettings::PrivacyPage());

    Click(In(kProfile, "LogoutButton"));
    // Checked after the single frame that Click runs, with no wait for the menu, so the reset may
    // not depend on a later reload. The button must be locked by then too, which keeps a second
    // press from starting another logout.
    EXPECT_EQ(Boltwick::Save::LocalStorage::GameData()->SubscribersFromRacesCount, 0);
    EXPECT_FALSE(Engine::PointerInput::FindByPath(In(kProfile, "LogoutButton"))
                     ->GetComponent<Engine::Button>()
                     ->IsInteractable());
}

}  // namespace
}  // namespace ProfileTesting
