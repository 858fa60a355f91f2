// Panels by priority and the confirmation popup, through the global window events and the
// engine's pointer input.
#include <string>
#include <vector>

#include "ui_framework/tests/UITestScene.h"

namespace UITesting {
namespace {

using Boltwick::UI::HideAllWindowsEvent;
using ::UI::Extensions::UIExtensions;
using ::UI::Panels::ConfirmPopupSettings;

class Panels : public UIScene {};

}  // namespace

TEST_F(Panels, EachPanelShowsUnderTheSubLayerOfItsOwnPriority) {
    // Every row is shown with Master settings below, yet the expected paths differ: a panel is
    // placed when it is registered, by the priority it has then, and a later Setup does not move
    // it.
    struct Row {
        UIIDs id;
        const char* title;
        const char* path;
    } rows[] = {
        {UIIDs::UserCurrencyPanel, "Money", "UICanvas/Panels/Bars/UserCurrencyPanel/Title"},  // Bars sub-layer
        {UIIDs::NotificationPanel, "News", "UICanvas/Panels/Important/NotificationPanel/Title"},
        {UIIDs::ItemsPanel, "Items", "UICanvas/Panels/ItemsPanel/Title"},  // no Master sub-layer: the layer itself
        {UIIDs::InfoNotificationPanel, "Info", "UICanvas/Panels/None/InfoNotificationPanel/Title"},
        // no fixed priority: None until a Setup, and registration comes first
    };
    for (const auto& row : rows) UIExtensions::ShowScreen(this, row.id, std::make_shared<PanelSettings>(PanelPriority::Master));
    // Shown last but listed first in the check below, so the visible list does not follow the
    // order of the calls.
    UIExtensions::ShowScreen(this, UIIDs::GarageWindow);
    loop.Frames(kSettle);
    // Any number at once, beside the current window.
    EXPECT_EQ(Visible(), "Garage | Money | Info | News | Items");
    for (const auto& row : rows) EXPECT_EQ(PathOf(row.title), row.path) << row.title;
}

TEST_F(Panels, HidingIsAnsweredOnlyByAShowingPanelAndHideAllTakesThemAll) {
    // Hiding a panel that was never shown has no effect.
    UIExtensions::HideScreen(this, UIIDs::NotificationPanel);
    EXPECT_EQ(Visible(), "");
    UIExtensions::ShowScreen(this, UIIDs::NotificationPanel);
    UIExtensions::ShowScreen(this, UIIDs::UserCurrencyPanel);
    EXPECT_EQ(Visible(), "Money | News");
    UIExtensions::HideScreen(this, UIIDs::NotificationPanel);
    // The second hide meets a panel that is already hidden and must leave the other one alone.
    UIExtensions::HideScreen(this, UIIDs::NotificationPanel);
    EXPECT_EQ(Visible(), "Money");
    UIExtensions::ShowScreen(this, UIIDs::GarageWindow);
    // Despite its name the event clears panels as well: Money is showing next to the Garage
    // window, and both are gone after the frames.
    Send(HideAllWindowsEvent{true});
    loop.Frames(kSettle);
    EXPECT_EQ(Visible(), "");
}

namespace {

class ConfirmPopupClicks : public UIScene {
protected:
    // Each action records the tag, the button and what is visible at that moment, so a single
    // string proves both which action ran and that the popup was still open.
    std::shared_ptr<ConfirmPopupSettings> Question(const std::string& tag) {
        auto s = std::make_shared<ConfirmPopupSettings>();
        s->Text = "you_sure";
        s->FirstButtonText = "no";
        s->SecondButtonText = "yes";
        s->FirstButtonAction = [this, tag] { clicks.push_back(tag + ":no " + Visible()); };
        s->SeconButtonAction = [this, tag] { clicks.push_back(tag + ":yes " + Visible()); };
        return s;
    }
    static constexpr const char* kFirst = "UICanvas/Popups/ConfirmPanel/FirstButton";
    static constexpr const char* kSecond = "UICanvas/Popups/ConfirmPanel/SecondButton";
    std::vector<std::string> clicks;
};

}  // namespace

TEST_F(ConfirmPopupClicks, EachButtonRunsItsActionThenClosesThePopup) {
    struct Row {
        const char* button;
        const char* click;
    } rows[] = {
        {kFirst, "q:no Garage | dim | you_sure | no | yes"},    // the action runs while the popup is up
        {kSecond, "q:yes Garage | dim | you_sure | no | yes"},  // ...then the popup and its backdrop go
    };
    UIExtensions::ShowScreen(this, UIIDs::GarageWindow);
    loop.Frames(kSettle);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        // The list belongs to the fixture and would otherwise carry the first row's click into the
        // second.
        clicks.clear();
        UIExtensions::ShowScreen(this, UIIDs::ConfirmPanel, Question("q"));
        // Shown before ShowScreen returns.
        ASSERT_EQ(Visible(), "Garage | dim | you_sure | no | yes");
        std::string reason;
        ASSERT_TRUE(Engine::PointerInput::ClickPath(row.button, &reason)) << reason;
        EXPECT_EQ(clicks, std::vector<std::string>{row.click});
        // Only the popup closes; the window beneath it stays visible.
        EXPECT_EQ(Visible(), "Garage");
    }
}

TEST_F(ConfirmPopupClicks, ShowingAgainReplacesTheActionsInsteadOfAddingThem) {
    // Both questions go to the same popup without a close in between; a handler left over from the
    // first would add an old:yes entry to the click below.
    UIExtensions::ShowScreen(this, UIIDs::ConfirmPanel, Question("old"));
    UIExtensions::ShowScreen(this, UIIDs::ConfirmPanel, Question("new"));
    std::string reason;
    ASSERT_TRUE(Engine::PointerInput::ClickPath(kSecond, &reason)) << reason;
    // No window was opened here, so the text starts with the backdrop.
    EXPECT_EQ(clicks, std::vector<std::string>{"new:yes dim | you_sure | no | yes"});
    EXPECT_EQ(Visible(), "");
    // Closed: its buttons can no longer be clicked.
    EXPECT_FALSE(Engine::PointerInput::ClickPath(kFirst));
}

}  // namespace UITesting
