// The screen base, the transitions, the bars canvas, the controller's set-up errors and the
// shared widgets.
#include <string>
#include <vector>

#include "ui_framework/screens/MultiTransition.h"
#include "ui_framework/tests/UITestScene.h"
#include "ui_framework/widgets/ItemWidgets.h"
#include "ui_framework/widgets/ListWidgets.h"
#include "ui_framework/widgets/Switcher.h"

namespace UITesting {
namespace {

using Engine::Vector2;

class Screens : public UIScene {
protected:
    TestWindow* Garage() { return dynamic_cast<TestWindow*>(Windows()->Find(::UI::ScreenId(UIIDs::GarageWindow))); }
    TestWindow* Profile() { return dynamic_cast<TestWindow*>(Windows()->Find(::UI::ScreenId(UIIDs::ProfileWindow))); }
};

// A transition that ends when the test says so.
class ManualTransition : public ATransition {
public:
    // The callback is only stored, so the transition counts as running until Finish is called; a
    // second Play replaces it.
    void Play(Engine::Transform*, std::function<void()> callback) override { pending = std::move(callback); }
    void Cancel() override { pending = nullptr; }
    void Finish() {
        // Taken out and cleared before the call, so a callback that starts this transition again
        // does not have its new callback wiped afterwards.
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done();
    }
    std::function<void()> pending;
};

}  // namespace

TEST_F(Screens, ShowWithoutAnimationKeepsTheSettingsAndShowWithoutArgumentsSkipsSetup) {
    TestWindow* profile = Profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_FALSE(profile->IsPopup());  // default WindowSettings()
    // Without animation the new settings do not go through Setup: the counter stays 0, the
    // priority stays Foreground although the settings say Enqueue, and the title is still Profile
    // instead of Alice.
    profile->Show(std::make_shared<TestWindowSettings>("Alice", WindowPriority::Enqueue, true), false);
    EXPECT_EQ(profile->setups, 0);
    EXPECT_EQ(profile->Priority(), WindowPriority::Foreground);
    EXPECT_EQ(Visible(), "Profile");
    // Window settings are a class type, so their default is null and there is nothing to set up.
    profile->Show();
    EXPECT_EQ(profile->setups, 0);
    // The same values again, now animated: Setup runs once and the priority, the hide rule and the
    // title all follow.
    profile->Show(std::make_shared<TestWindowSettings>("Alice", WindowPriority::Enqueue, true), true);
    EXPECT_EQ(profile->setups, 1);
    EXPECT_EQ(profile->Priority(), WindowPriority::Enqueue);
    EXPECT_TRUE(profile->DontHideIfNotForeground());
    EXPECT_EQ(Visible(), "Alice");
}

TEST_F(Screens, PanelShownWithoutArgumentsAppliesTheZeroRecord) {
    auto* panel = dynamic_cast<TestPanel*>(Manager()->panelsLayer->Find(::UI::ScreenId(UIIDs::InfoNotificationPanel)));
    ASSERT_NE(panel, nullptr);
    panel->Show(std::make_shared<PanelSettings>(PanelPriority::Important), true);
    EXPECT_EQ(panel->Priority(), PanelPriority::Important);
    // PanelSettings is a value record, so the default here is a real zero record and Setup runs
    // with it, unlike the window's null default.
    panel->Show();
    EXPECT_EQ(panel->Priority(), PanelPriority::None);
    EXPECT_TRUE(panel->IsShowing());
    panel->Hide(true);
    EXPECT_FALSE(panel->IsShowing());
}

TEST_F(Screens, FinishedNotificationComesBeforeTheObjectChangesState) {
    struct Row {
        bool withTransition;
        bool animate;
        bool activeWhenNotified;
    } rows[] = {
        {false, true, true},   // no exit transition: notified at once, still active, then deactivated
        {true, false, true},   // without animation the same
        {true, true, true},    // with a transition: active through the exit, notified, then deactivated
    };
    TestWindow* profile = Profile();
    auto* manual = profile->gameObject()->AddComponent<ManualTransition>();
    for (const auto& row : rows) {
        profile->exitTransition = row.withTransition ? manual : nullptr;
        // The row before left the window inactive, so it is shown again; null settings are fine
        // because nothing is set up without animation.
        profile->Show(nullptr, false);
        std::vector<bool> seen;
        // Records the active state at the moment of the raise. Comparing the whole list later also
        // proves that the notification came exactly once.
        auto handle = profile->OnHideFinished().Add([&](IScreen<uint16_t>*) { seen.push_back(profile->IsEnabled()); });
        profile->Hide(row.animate);
        // Only this combination waits: until Finish nothing is raised and the object stays active.
        if (row.withTransition && row.animate) {
            EXPECT_TRUE(seen.empty());
            EXPECT_TRUE(profile->IsEnabled());
            manual->Finish();
        }
        EXPECT_EQ(seen, std::vector<bool>{row.activeWhenNotified});
        EXPECT_FALSE(profile->IsEnabled());
        // The handler refers to this round's list, so it must be gone before the round ends.
        profile->OnHideFinished().Remove(handle);
    }
}

TEST_F(Screens, MultiTransitionEndsWithItsLastChild) {
    auto* host = Engine::CreateUIObject("Host")->gameObject();
    auto* multi = host->AddComponent<MultiTransition>();
    int done = 0;
    // The transform may be null because each child is played with its own.
    multi->Play(nullptr, [&] { ++done; });
    EXPECT_EQ(done, 1);  // no children: at once

    std::vector<ManualTransition*> children;
    for (int i = 0; i < 3; ++i) {
        children.push_back(host->AddComponent<ManualTransition>());
        multi->transitions.emplace_back(children.back());
    }
    done = 0;
    multi->Play(nullptr, [&] { ++done; });
    // The children finish out of order: the count goes 3, 2, 1 and only the third end brings it to
    // 0, whichever child that is.
    children[0]->Finish();
    children[2]->Finish();
    EXPECT_EQ(done, 0);
    children[1]->Finish();
    EXPECT_EQ(done, 1);
}

TEST_F(Screens, SlideFromTheLeftStartsJustOutsideTheLeftEdge) {
    Engine::RectTransform* rect = Engine::CreateUIObject("Sliding", Windows()->transform());
    rect->SetSizeDelta(Vector2(400, 300));
    rect->SetAnchoredPosition(Vector2(50, 20));
    auto* slide = rect->gameObject()->AddComponent<SlideTransition>();
    slide->duration = 0.5f;
    // Init records the resting position (50, 20), so it has to come before the rectangle is moved.
    slide->Init(rect);
    const Vector2 end = slide->EndPosition();
    rect->SetAnchoredPosition(end);
    // The right edge touches the screen's left edge; the pivot is 200 units further left.
    EXPECT_NEAR(rect->WorldCorners()[2].x, 0.0f, 1e-3f);
    EXPECT_NEAR(rect->Position().x, -200.0f, 1e-3f);

    struct Row {
        bool invert;
        Vector2 from, to;
    } rows[] = {
        {false, Vector2(end.x, 20), Vector2(50, 20)},  // slides in to its default position
        {true, Vector2(50, 20), Vector2(end.x, 20)},   // the same movement backwards
    };
    for (const auto& row : rows) {
        slide->invert = row.invert;
        rect->SetAnchoredPosition(Vector2(50, 20));
        bool finished = false;
        slide->Play(nullptr, [&] { finished = true; });
        loop.Step();
        // The check expects 1/30 of the way after one step: 0.5 s / 30 is a sixtieth of a second,
        // and linear easing makes the distance follow the time.
        EXPECT_NEAR(rect->AnchoredPosition().x, row.from.x + (row.to.x - row.from.x) / 30.0f, 1.0f);
        loop.Frames(kSettle);
        EXPECT_TRUE(finished);
        EXPECT_NEAR(rect->AnchoredPosition().x, row.to.x, 1e-3f);
        EXPECT_NEAR(rect->AnchoredPosition().y, 20.0f, 1e-3f);
    }
}

TEST_F(Screens, BarsCanvasGoesFirstUnderTheParentCanvasOrTheUICanvas) {
    auto* data = Halcyra::Core::Get<Boltwick::UI::DataBarsCanvas>();
    // No parent canvas is set in the data here, so the bars canvas lands under the UI canvas. It
    // exists as soon as the system has been added.
    core->Add<Boltwick::UI::UICanvasBarsInitSystem>();
    ASSERT_TRUE(data->Value);
    EXPECT_EQ(data->Value->gameObject()->Path(), "UICanvas/BarsCanvas");
    EXPECT_EQ(data->Value->transform()->GetSiblingIndex(), 0);
    auto* rect = data->Value->GetRectTransform();
    // Anchors at both corners with no extra size make the canvas fill its parent.
    EXPECT_EQ(rect->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rect->AnchorMax(), Vector2(1, 1));
    EXPECT_EQ(rect->SizeDelta(), Vector2(0, 0));
}

TEST_F(Screens, BarsCanvasPrefersTheParentCanvasSet) {
    auto* other = Engine::CreateUIObject("HudCanvas")->gameObject()->AddComponent<Engine::Canvas>();
    // The data is replaced and its parent set before the system is added, since the system creates
    // the bars canvas while being added. The scene's own UI canvas is there too, so the path shows
    // which one wins.
    core->Remove<Boltwick::UI::DataBarsCanvas>();
    auto data = core->Add<Boltwick::UI::DataBarsCanvas>();
    data->ParentCanvas = other;
    core->Add<Boltwick::UI::UICanvasBarsInitSystem>();
    ASSERT_TRUE(data->Value);
    EXPECT_EQ(data->Value->gameObject()->Path(), "HudCanvas/BarsCanvas");
}

// Leaves out the data components, so the controller logs one error naming DataUISetup and creates
// no manager. The calls after it must then pass without a crash and leave no text on screen.
TEST(UIController, WithoutItsDataComponentsItLogsAndTheEventsFindNoManager) {
    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    auto core = Halcyra::Core::Create();
    core->Add<Framework::Managers::ManagerUpdate>();
    core->Add<Halcyra::Managers::ManagerEvents>();
    core->Add<Boltwick::UI::UIControllerSystem>();
    EXPECT_EQ(log.Count(Engine::LogType::Error, "DataUISetup"), 1);
    ::UI::Extensions::UIExtensions::ShowScreen(nullptr, UIIDs::ConfirmPanel);
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, Boltwick::UI::HideAllWindowsEvent{});
    EXPECT_EQ(Engine::UITextView::Entries().size(), 0u);
}

// ---- widgets ----

namespace {

class Widgets : public ::testing::Test {
protected:
    // The members below are built before this body runs, so the loop and the log are in place when
    // the canvas is created. The raycaster lets simulated clicks reach the buttons.
    Widgets() {
        canvas = Engine::CreateUIObject("Canvas")->gameObject()->AddComponent<Engine::Canvas>();
        canvas->gameObject()->AddComponent<Engine::GraphicRaycaster>();
    }
    Engine::Text* Label(Engine::Transform* parent, const char* name) {
        auto* r = Engine::CreateUIObject(name, parent);
        r->SetSizeDelta(Vector2(300, 40));
        auto* t = r->gameObject()->AddComponent<Engine::Text>();
        // Labels would otherwise lie over the buttons and catch their clicks.
        t->SetRaycastTarget(false);
        return t;
    }
    Engine::Button* MakeButton(Engine::Transform* parent, const char* name) {
        auto* r = Engine::CreateUIObject(name, parent);
        r->SetSizeDelta(Vector2(200, 80));
        r->gameObject()->AddComponent<Engine::Image>();
        return r->gameObject()->AddComponent<Engine::Button>();
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    Engine::Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(Widgets, CardShowsPriceTimeAndMarkersAndKeepsOnlyTheLastChooseAction) {
    auto* rect = Engine::CreateUIObject("Card", canvas->transform());
    rect->SetSizeDelta(Vector2(400, 400));
    auto* card = rect->gameObject()->AddComponent<::UI::ChoosableItemWidget>();
    card->button = MakeButton(rect, "Button");
    card->priceLabel = Label(rect, "Price");
    card->timeLabel = Label(rect, "Time");
    auto* second = Engine::CreateUIObject("Second", rect)->gameObject()->AddComponent<Engine::Image>();
    card->secondIcon = second;
    card->lockedStuff = Engine::CreateUIObject("Locked", rect)->gameObject();

    struct Row {
        float time;
        const char* shown;
    } times[] = {
        {59.9f, "0:59"},   // seconds are truncated
        {60, "1:00"},
        {125, "2:05"},
        {3725, "2:05"},    // whole hours are not shown
        {-5, "0:00"},      // a broken duration shows nothing left
    };
    // Worked through: 125 s is 2 * 60 + 5, shown as 2:05, and 3725 s is 62 minutes and 5 s, of
    // which 60 minutes are dropped, so it reads 2:05 too.
    for (const auto& row : times) {
        ::UI::ChoosableItemWidgetSettings settings;
        settings.Time = row.time;
        card->Bind(settings);
        EXPECT_EQ(card->timeLabel->GetText(), row.shown) << row.time;
    }

    std::vector<std::string> chosen;
    auto sprite = Engine::Sprite::Create("rims", Vector2(10, 10));
    ::UI::ChoosableItemWidgetSettings first;
    // The settings take a plain pointer, so the sprite's owner has to live until the checks are
    // done.
    first.SecondIcon = sprite.get();
    first.Price = 7;
    first.IsOpen = true;
    first.ChooseAction = [&] { chosen.push_back("first"); };
    card->Bind(first);
    EXPECT_TRUE(second->gameObject()->ActiveSelf());
    EXPECT_EQ(second->GetSprite(), sprite.get());
    EXPECT_FALSE(card->lockedStuff->ActiveSelf());
    ::UI::ChoosableItemWidgetSettings second2;
    // The icon and the open flag are left at their defaults, so this Bind must undo both changes
    // of the first one: the icon hides and the lock returns.
    second2.Price = 1500;
    second2.ChooseAction = [&] { chosen.push_back("second"); };
    card->Bind(second2);
    EXPECT_EQ(card->priceLabel->GetText(), "1500 <sprite index=0>");
    EXPECT_FALSE(second->gameObject()->ActiveSelf());  // no second icon given
    EXPECT_TRUE(card->lockedStuff->ActiveSelf());
    std::string reason;
    ASSERT_TRUE(Engine::PointerInput::ClickPath("Canvas/Card/Button", &reason)) << reason;
    // Had Bind added handlers instead of replacing them, first would be in the list as well.
    EXPECT_EQ(chosen, std::vector<std::string>{"second"});
}

TEST_F(Widgets, TogglePropertyDimsItsTitleWhileDone) {
    auto* rect = Engine::CreateUIObject("Toggle", canvas->transform());
    auto* widget = rect->gameObject()->AddComponent<::UI::CustomTogglePropertyWidget>();
    widget->titleLabel = Label(rect, "Title");
    widget->titleLabel->SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 1));
    widget->doneStuff = Engine::CreateUIObject("Done", rect)->gameObject();
    // The second true shows that the dimming does not build up: the alpha is 0.7 again and not 0.7
    // * 0.7 = 0.49. Only alpha changes, so green stays at 0.4.
    for (bool done : {true, false, true}) {
        widget->Bind({"paint_done", done});
        const Engine::Color c = widget->titleLabel->GetColor();
        EXPECT_FLOAT_EQ(c.a, done ? 0.7f : 1.0f);
        EXPECT_FLOAT_EQ(c.g, 0.4f);
        EXPECT_EQ(widget->doneStuff->ActiveSelf(), done);
        EXPECT_EQ(widget->titleLabel->GetText(), "paint_done");
    }
}

TEST_F(Widgets, SliderDifferenceShowsOneDecimalAndSharesTheMaximum) {
    auto* rect = Engine::CreateUIObject("Diff", canvas->transform());
    auto* widget = rect->gameObject()->AddComponent<::UI::SliderDifferenceWidget>();
    widget->titleLabel = Label(rect, "Title");
    widget->valueLabel = Label(rect, "Value");
    widget->additionalValueLabel = Label(rect, "Additional");
    widget->slider = Engine::CreateUIObject("A", rect)->gameObject()->AddComponent<Engine::Slider>();
    widget->additionalSlider = Engine::CreateUIObject("B", rect)->gameObject()->AddComponent<Engine::Slider>();
    // The arguments are the title, the maximum, the value and the additional value. The label
    // rounds 120.25 up to 120.3, while the slider keeps the exact number.
    widget->Bind({"power", 250, 120.25f, 180});
    EXPECT_EQ(widget->valueLabel->GetText(), "120.3");
    EXPECT_EQ(widget->additionalValueLabel->GetText(), "180.0");
    EXPECT_FLOAT_EQ(widget->slider->MaxValue(), 250);
    EXPECT_FLOAT_EQ(widget->additionalSlider->Value(), 180);
    EXPECT_FLOAT_EQ(widget->slider->Value(), 120.25f);
}

TEST_F(Widgets, ListElementShowsChoiceAndLock) {
    auto* rect = Engine::CreateUIObject("Entry", canvas->transform());
    rect->SetSizeDelta(Vector2(400, 100));
    auto* widget = rect->gameObject()->AddComponent<Boltwick::UI::Widgets::ListElementWidget>();
    widget->button = MakeButton(rect, "Button");
    widget->background = widget->button->GetComponent<Engine::Image>();
    widget->titleLabel = Label(rect, "Title");
    int clicks = 0;
    // Each Bind's action adds a different amount, so the final count of 1 proves that just the
    // first action ran, once; the second would have made it 11.
    widget->Bind({"track_1", [&] { ++clicks; }, true, false});
    EXPECT_EQ(widget->background->GetColor(), Engine::Color(1, 1, 1, 1));
    EXPECT_TRUE(Engine::PointerInput::ClickPath("Canvas/Entry/Button"));
    widget->Bind({"track_1", [&] { clicks += 10; }, false, true});
    EXPECT_EQ(widget->background->GetColor(), Engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_FALSE(Engine::PointerInput::ClickPath("Canvas/Entry/Button"));  // not interactable
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, ButtonSwitcherTurnsOnOnceAndShowsItsColours) {
    auto* button = MakeButton(canvas->transform(), "Tab");
    Label(button->transform(), "Label");
    auto* tab = button->gameObject()->AddComponent<::UI::ButtonSwitcher>();
    // Finds the button on the object and the label among its children, so neither is assigned by
    // hand.
    tab->Validate();
    ASSERT_EQ(tab->button.Get(), button);
    ASSERT_TRUE(tab->buttonLabel);
    std::vector<bool> raised;
    tab->OnActivate.Add([&](bool on) { raised.push_back(on); });
    loop.Step();  // Start wires the click
    ASSERT_TRUE(Engine::PointerInput::ClickPath("Canvas/Tab"));
    ASSERT_TRUE(Engine::PointerInput::ClickPath("Canvas/Tab"));  // already on: nothing
    EXPECT_EQ(raised, std::vector<bool>{true});
    EXPECT_EQ(tab->buttonLabel->GetColor(), tab->choosedColor);
    // Turning off from code raises the event too and swaps the label to its grey of 180/255, about
    // 0.71.
    tab->SetOn(false);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
    EXPECT_EQ(tab->buttonLabel->GetColor(), Engine::Color(180.0f / 255, 180.0f / 255, 180.0f / 255, 1));
}

}  // namespace UITesting
