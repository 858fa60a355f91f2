/*
 * Drives each widget through its public calls and simulated pointer or keyboard input, then checks
 * its value, its visuals and the exact list of events it raised. The fixture supplies a running
 * loop and one canvas, and each test adds its own widgets to that canvas. Most listeners append to
 * a local log or counter, so a missing, extra or misordered notification fails the comparison.
 * Pointer positions are offsets from the screen centre, where the tested widgets are placed, so
 * expected values follow from the widget sizes.
 */
#include "UiTestSupport.h"

using namespace Engine;
using namespace UiTest;

namespace {

class WidgetsTest : public UiFixture {
protected:
    // Runs after the fixture's loop member is constructed, so the canvas is created in an engine
    // that is already up.
    void SetUp() override { canvas = MakeCanvas("Canvas"); }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(WidgetsTest, RemoveAllThenAddLeavesOneListenerBesideThePersistentOnes) {
    Button* b = MakeButton(canvas->transform(), "Button");
    std::vector<std::string> calls;
    b->OnClick().AddListener([&] { calls.push_back("early"); });
    b->OnClick().AddPersistentListener([&] { calls.push_back("wired"); });
    b->OnClick().AddListener([&] { calls.push_back("second"); });

    // Drops \"early\" and \"second\" but must leave \"wired\", which was added between them. The
    // later click therefore logs the persistent handler and then the one new listener.
    b->OnClick().RemoveAllListeners();
    b->OnClick().AddListener([&] { calls.push_back("new"); });
    EXPECT_EQ(b->OnClick().ListenerCount(), 1u);
    EXPECT_EQ(b->OnClick().PersistentCount(), 1u);
    ASSERT_TRUE(PointerInput::ClickPath("Canvas/Button"));
    EXPECT_EQ(calls, (std::vector<std::string>{"wired", "new"}));
}

TEST_F(WidgetsTest, InvokeRunsPersistentHandlersFirstThenListenersInAddOrder) {
    UIEvent<int> event;
    std::vector<std::string> calls;
    auto a = event.AddListener([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.AddListener([&](int v) { calls.push_back("b" + std::to_string(v)); });
    // Added last yet expected first: persistent handlers run ahead of listeners whatever the order
    // of the calls.
    event.AddPersistentListener([&](int v) { calls.push_back("p" + std::to_string(v)); });
    event.RemoveListener(a);
    event.RemoveListener(12345);  // unknown handles are ignored
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"p7", "b7"}));
}

TEST_F(WidgetsTest, CopiedButtonKeepsWiredHandlersButNotRunTimeListeners) {
    Button* b = MakeButton(canvas->transform(), "Button");
    int wired = 0, runtime = 0;
    b->OnClick().AddPersistentListener([&] { ++wired; });
    b->OnClick().AddListener([&] { ++runtime; });

    auto copy = Instantiate(b->gameObject(), canvas->transform());
    auto* copied = copy->GetComponent<Button>();
    // Only the persistent handler came over with the copy, which is why wired reaches 2 after one
    // Invoke on each button.
    EXPECT_EQ(copied->OnClick().ListenerCount(), 0u);
    // The step of 10 tells the two listeners apart: 10 from the copy plus 1 from the source gives
    // 11, while shared listeners would give another sum.
    copied->OnClick().AddListener([&] { runtime += 10; });
    copied->OnClick().Invoke();
    b->OnClick().Invoke();
    EXPECT_EQ(wired, 2);
    EXPECT_EQ(runtime, 11);  // each button ran only its own listener
}

TEST_F(WidgetsTest, ToggleRaisesValueChangedOnlyOnAChange) {
    RectTransform* rt = MakeRect(canvas->transform(), "Toggle", {0, 0}, {100, 100});
    rt->gameObject()->AddComponent<Image>();
    auto* toggle = rt->gameObject()->AddComponent<Toggle>();
    auto* check = MakeFull(rt, "Check")->gameObject()->AddComponent<Image>();
    // The check mark is stretched over the whole toggle, so it has to let the click through to the
    // toggle's own image.
    check->SetRaycastTarget(false);
    toggle->SetCheckmark(check);
    std::vector<bool> changes;
    toggle->OnValueChanged().AddListener([&](bool on) { changes.push_back(on); });

    toggle->SetIsOn(true);
    // Setting the same value again must add nothing to the log.
    toggle->SetIsOn(true);
    EXPECT_TRUE(check->Enabled());
    // Changes the state and the check mark silently. The next click then flips false to true,
    // which is the second and last true in the log.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(toggle->IsOn());
    EXPECT_FALSE(check->Enabled());
    ASSERT_TRUE(PointerInput::ClickPath("Canvas/Toggle"));
    // With interaction off, the click at the same spot must leave the toggle on and the log
    // unchanged.
    toggle->SetInteractable(false);
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(changes, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(WidgetsTest, SliderClampsItsValueAndReportsOnlyChanges) {
    struct Case {
        // The range and rounding mode to apply first, then the value to set, the value expected
        // back and how many notifications that one set may raise.
        float min, max;
        bool whole;
        float set, expected;
        int notifications;
    } cases[] = {
        {0, 1, false, 0.5f, 0.5f, 1},   // inside the range
        {0, 1, false, 2, 1, 1},         // clamped to the maximum
        {0, 1, false, -1, 0, 0},        // clamped to where it already is: no change
        {0, 10, true, 2.5f, 2, 1},      // whole numbers round halves to even
        {0, 10, true, 3.5f, 4, 1},      // ... both ways
        {5, 5, false, 3, 5, 0},         // an empty range holds its one value
    };
    for (const auto& c : cases) {
        auto* slider = MakeRect(canvas->transform(), "Slider", {0, 0}, {100, 20})->gameObject()->AddComponent<Slider>();
        slider->SetWholeNumbers(c.whole);
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        int notified = 0;
        // Attached only after the range is set, so adjustments made by the range setters are not
        // counted. In the 5..5 case the value already is 5 by now, and setting 3 clamps to 5 again
        // without a notification.
        slider->OnValueChanged().AddListener([&](float) { ++notified; });
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected);
        EXPECT_EQ(notified, c.notifications) << c.set;
    }
}

TEST_F(WidgetsTest, SliderRangeChangeClampsAgainAndMovesTheFill) {
    RectTransform* rt = MakeRect(canvas->transform(), "Slider", {0, 0}, {200, 20});
    rt->gameObject()->AddComponent<Image>();
    auto* slider = rt->gameObject()->AddComponent<Slider>();
    RectTransform* area = MakeFull(rt, "FillArea");
    RectTransform* fill = MakeFull(area, "Fill");
    slider->SetFillRect(fill);
    slider->SetValue(0.8f);
    // The fill shows the value through its right anchor: 0.8 in the range 0..1 puts it at 0.8 of
    // the area.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.8f);

    std::vector<float> values;
    slider->OnValueChanged().AddListener([&](float v) { values.push_back(v); });
    // The value 0.8 no longer fits and drops to 0.5, which is reported once. As 0.5 is now the
    // whole range, the fill reaches the full width.
    slider->SetMaxValue(0.5f);
    EXPECT_EQ(values, (std::vector<float>{0.5f}));
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 1.0f);

    // Pressing a quarter of the way along sets a quarter of the range.
    PointerInput::Click(ScreenCentre() + Vector2{-50, 0});
    // The slider is 200 wide, so 50 left of the centre is 50 from its left edge. That is 50 / 200
    // = 0.25 of the way, and 0.25 of the range 0..0.5 is 0.125.
    EXPECT_NEAR(slider->Value(), 0.125f, 1e-4f);
}

TEST_F(WidgetsTest, InputFieldFiltersTextByContentTypeAndLimit) {
    struct Case {
        InputField::ContentType type;
        // A limit of 0 means no limit, as the longer texts with it are stored whole.
        int limit;
        const char* typed;
        // Three forms of one text: what is passed in, what the field keeps after filtering, and
        // what it displays. The last two differ only for the masked types.
        const char* stored;
        const char* shown;
    } cases[] = {
        {InputField::ContentType::Standard, 0, "a\nb\tc", "abc", "abc"},  // single line
        {InputField::ContentType::IntegerNumber, 0, "-12a3-", "-123", "-123"},
        {InputField::ContentType::DecimalNumber, 0, "1.2.3", "1.23", "1.23"},
        {InputField::ContentType::Alphanumeric, 0, "ab_1 \xC3\xA9", "ab1", "ab1"},
        {InputField::ContentType::EmailAddress, 0, "a b@c.d", "ab@c.d", "ab@c.d"},
        {InputField::ContentType::Pin, 0, "12ab34", "1234", "****"},
        {InputField::ContentType::Password, 0, "s\xC3\xA9", "s\xC3\xA9", "**"},  // one star per character
        {InputField::ContentType::Standard, 3, "abcdef", "abc", "abc"},
    };
    for (const auto& c : cases) {
        auto* field = MakeRect(canvas->transform(), "Field", {0, 0}, {300, 60})->gameObject()->AddComponent<InputField>();
        // The type and the limit go in before the text, because SetText is the call whose
        // filtering is tested.
        field->SetContentType(c.type);
        field->SetCharacterLimit(c.limit);
        field->SetText(c.typed);
        EXPECT_EQ(field->GetText(), c.stored) << c.typed;
        EXPECT_EQ(field->DisplayedText(), c.shown);
    }
}

TEST_F(WidgetsTest, SelectedInputFieldTakesTheFrameTextAndEndsEditOnSubmitOrDeselect) {
    RectTransform* rt = MakeRect(canvas->transform(), "Email", {0, 0}, {300, 60});
    rt->gameObject()->AddComponent<Image>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    auto* label = MakeFull(rt, "Text")->gameObject()->AddComponent<Text>();
    label->SetRaycastTarget(false);
    field->SetTextComponent(label);
    // A second raycast target 300 pixels above the centre, clear of the field, for the click that
    // takes the selection away.
    MakeRect(canvas->transform(), "Background", {0, 300}, {100, 100})->gameObject()->AddComponent<Image>();
    std::vector<std::string> log;
    field->OnSelectEvent().AddListener([&](std::string t) { log.push_back("select:" + t); });
    field->OnValueChanged().AddListener([&](std::string t) { log.push_back("change:" + t); });
    field->OnEndEdit().AddListener([&](std::string t) { log.push_back("end:" + t); });

    // Typing with nothing selected goes nowhere.
    Input::TypeText("x");
    // This step uses up the pending \"x\", so it cannot reach the field selected on the next line.
    loop.Step();
    ASSERT_TRUE(PointerInput::ClickPath("Canvas/Email"));
    // Each character is applied in turn, the backspace included, so one frame of text logs four
    // changes: a, ab, a, ac.
    Input::TypeText("ab\bc");
    loop.Step();
    // In a single-line field a newline is the submit: it logs the end with \"ac\" and drops the
    // focus, and it is not stored.
    Input::TypeText("\n");
    loop.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(label->GetText(), "ac");

    ASSERT_TRUE(PointerInput::ClickPath("Canvas/Email"));
    // Lands on the background image. The selection moves off the field and the edit ends with the
    // text unchanged, so no change entry comes between select and end.
    PointerInput::Click(ScreenCentre() + Vector2{0, 300});
    EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), nullptr);
    // Hiding a field that is being edited ends the edit too.
    ASSERT_TRUE(PointerInput::ClickPath("Canvas/Email"));
    rt->gameObject()->SetActive(false);
    EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), nullptr);
    // The first select carries an empty text and the later two carry \"ac\". Each of the three
    // edits ends exactly once, whether by submit, by a click elsewhere or by hiding.
    EXPECT_EQ(log, (std::vector<std::string>{"select:", "change:a", "change:ab", "change:a", "change:ac", "end:ac",
                                             "select:ac", "end:ac", "select:ac", "end:ac"}));
}

TEST_F(WidgetsTest, DropdownClampsItsValueAndShowsTheChosenOption) {
    auto* dropdown = MakeRect(canvas->transform(), "Dropdown", {0, 0}, {200, 40})->gameObject()->AddComponent<Dropdown>();
    auto* caption = MakeFull(dropdown->GetRectTransform(), "Caption")->gameObject()->AddComponent<Text>();
    dropdown->SetCaptionText(caption);
    std::vector<int> values;
    dropdown->OnValueChanged().AddListener([&](int v) { values.push_back(v); });

    dropdown->SetValue(1);  // no options yet: nothing
    dropdown->AddOptions({"Low", "Mid", "High"});
    // Clamped to 2, the last of three options, and reported once. The following SetValue(2) is
    // then no change.
    dropdown->SetValue(5);
    dropdown->SetValue(2);
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(caption->GetText(), "High");
    // Without options the value falls back to 0 and the caption is emptied, so no removed option
    // stays on show.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(caption->GetText(), "");
}

TEST_F(WidgetsTest, CanvasGroupAlphaIsClampedAndCombinesDownTheTree) {
    RectTransform* outer = MakeFull(canvas->transform(), "Outer");
    RectTransform* inner = MakeFull(outer, "Inner");
    auto* og = outer->gameObject()->AddComponent<CanvasGroup>();
    auto* ig = inner->gameObject()->AddComponent<CanvasGroup>();
    struct Case {
        // The alphas are passed to the setters as they stand, out of range included, and the
        // effective alpha is read at the inner object.
        float outerAlpha, innerAlpha;
        bool ignoreParents;
        float expected;
    } cases[] = {
        {0.5f, 0.5f, false, 0.25f},  // alphas multiply
        {2.0f, 0.5f, false, 0.5f},   // set above 1 reads 1
        {-1.0f, 0.5f, false, 0.0f},  // set below 0 reads 0
        {0.5f, 0.8f, true, 0.8f},    // ignoring the parents drops the outer group
    };
    for (const auto& c : cases) {
        og->SetAlpha(c.outerAlpha);
        ig->SetAlpha(c.innerAlpha);
        ig->SetIgnoreParentGroups(c.ignoreParents);
        EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->gameObject()), c.expected);
    }
    // A disabled group counts for nothing.
    og->SetAlpha(0);
    og->SetInteractable(false);
    og->SetEnabled(false);
    // The inner group listens to its parents again, so only the disabling of the outer group keeps
    // its alpha of 0 out. The expected 0.8 is the inner alpha left by the last case above.
    ig->SetIgnoreParentGroups(false);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(inner->gameObject()), 0.8f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(inner->gameObject()));
}

TEST_F(WidgetsTest, TextKeepsRichTagsAndMeasuresWithoutThem) {
    struct Case {
        const char* text;
        const char* stripped;
        // The widest line is counted in characters after the tags are removed. An empty text has
        // no lines at all, so its height is 0.
        int widest, lines;
    } cases[] = {
        {"1500 <sprite index=0>", "1500 ", 5, 1},                   // a price with the currency icon
        {"<size=45>Big</size> deal", "Big deal", 8, 1},             // size tags
        {"a < b > c", "a < b > c", 9, 1},                           // comparisons are not tags
        {"two\nlines<", "two\nlines<", 6, 2},                       // a lone '<' stays
        {"caf\xC3\xA9", "caf\xC3\xA9", 4, 1},                       // characters, not bytes
        {"", "", 0, 0},
    };
    auto* text = MakeRect(canvas->transform(), "Label", {0, 0}, {10, 10})->gameObject()->AddComponent<Text>();
    // At size 20 each character counts as 10 wide and each line as 20 high, which is where the two
    // factors below come from.
    text->SetFontSize(20);
    for (const auto& c : cases) {
        text->SetText(c.text);
        // The stored text keeps its tags; only the measuring and StripTags leave them out.
        EXPECT_EQ(text->GetText(), c.text);
        EXPECT_EQ(Text::StripTags(c.text), c.stripped);
        EXPECT_EQ(text->WidestLineLength(), c.widest) << c.text;
        EXPECT_FLOAT_EQ(text->PreferredWidth(), static_cast<float>(c.widest) * 10.0f);
        EXPECT_FLOAT_EQ(text->PreferredHeight(), static_cast<float>(c.lines) * 20.0f);
    }
}

TEST_F(WidgetsTest, JoystickAxesFollowTheDragAndCentreOnRelease) {
    // The square is 200 wide, so the radius is 100 and a press 50 from the centre reads 50 / 100 =
    // 0.5.
    RectTransform* rt = MakeRect(canvas->transform(), "Stick", {0, 0}, {200, 200});
    rt->gameObject()->AddComponent<Image>();
    auto* stick = rt->gameObject()->AddComponent<Joystick>();
    RectTransform* handle = MakeRect(rt, "Handle", {0, 0}, {50, 50});
    stick->SetHandle(handle);
    int released = 0;
    stick->Released().Add([&] { ++released; });

    PointerInput::Press(ScreenCentre() + Vector2{50, 0});
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);
    PointerInput::Drag(ScreenCentre() + Vector2{300, 0});
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);  // at most the full radius
    EXPECT_NEAR(stick->Vertical(), 0.0f, 1e-4f);
    // The handle is held at the radius as well: it stops at 100 although the pointer is 300 away.
    ExpectNear(handle->AnchoredPosition(), {100, 0});
    PointerInput::Drag(ScreenCentre() + Vector2{0, -100});
    EXPECT_NEAR(stick->Vertical(), -1.0f, 1e-4f);
    // Releasing puts both axes back to zero and raises the event once, wherever the last drag had
    // left the stick.
    PointerInput::Release(ScreenCentre());
    ExpectNear(stick->Direction(), {0, 0});
    EXPECT_EQ(released, 1);
}

TEST_F(WidgetsTest, ColorPickerReportsEveryChangeWhileEnabled) {
    RectTransform* rt = MakeRect(canvas->transform(), "Picker", {0, 0}, {300, 300});
    rt->gameObject()->AddComponent<Image>();
    auto* picker = rt->gameObject()->AddComponent<ColorPicker>();
    std::vector<Color> seen;
    picker->OnColorChanged().AddListener([&](Color c) { seen.push_back(c); });

    // A third of the way across at the top is full green.
    PointerInput::Press(ScreenCentre() + Vector2{-50, 149});
    // 200 of the 300 pixels across is two thirds, which is full blue. The height 149 stays just
    // inside the top edge at 150.
    PointerInput::Drag(ScreenCentre() + Vector2{50, 149});
    PointerInput::Release(ScreenCentre());
    // One report for the press and one for the drag; the release at the centre adds none.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0].g, 1.0f, 1e-2f);
    EXPECT_NEAR(seen[0].r, 0.0f, 1e-2f);
    EXPECT_NEAR(seen[1].b, 1.0f, 1e-2f);

    // While disabled the picker still takes the colour it is given, but it raises no event, so the
    // count stays at 2.
    picker->SetEnabled(false);
    picker->SetColor(Color::Red());
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(picker->CurrentColor(), Color::Red());
}

TEST_F(WidgetsTest, ScrollRectNormalisedPositionMovesTheContent) {
    RectTransform* view = MakeRect(canvas->transform(), "Scroll", {0, 0}, {400, 400});
    view->gameObject()->AddComponent<Image>();
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    RectTransform* content = CreateUIObject("Content", view);
    // Anchored and pivoted at the top edge, the content shows its top at y = 0 and moves up as y
    // grows. It is 1200 high in a view of 400, so 800 pixels are hidden.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1200});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    scroll->SetHorizontal(false);

    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);  // at the top
    // Position 0 is the bottom: the content has moved up by all of the hidden 800.
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(content->AnchoredPosition().y, 800.0f, 1e-2f);
    // Back to the top, so that the drag below starts from a known place.
    scroll->SetVerticalNormalizedPosition(1);

    // Dragging up by 100 pixels scrolls an eighth of the hidden 800.
    ASSERT_TRUE(PointerInput::DragPath("Canvas/Scroll", {0, 100}));
    // The position counts down from the top: 1 - 100 / 800 = 0.875.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.875f, 1e-4f);
    // Dragging far down stops at the top.
    ASSERT_TRUE(PointerInput::DragPath("Canvas/Scroll", {0, -1000}));
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
}
