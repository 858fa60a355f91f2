/*
 * Simulates presses, drags, clicks and touches on small UI hierarchies and checks which element
 * reacts. PointerInput calls act at once, so their effects are checked on the following lines,
 * while state set through Input reaches the UI during the next loop.Step(). Destroyed objects are
 * likewise given a step before the test goes on. Results are read from click counters captured by
 * reference, from the event names a drag surface records, and from the reason text ClickPath fills
 * in when it refuses. The closing death test covers the opposite side: the same kinds of entry
 * point called from a worker thread.
 */
#include "UiTestSupport.h"

#include <thread>

#include "testing/EngineContext.h"
#include "testing/LogCapture.h"

using namespace Engine;
using namespace UiTest;

namespace {

// A camera drag surface: records what reaches it.
class DragSurface : public UIBehaviour,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IBeginDragHandler,
                    public IDragHandler,
                    public IEndDragHandler {
public:
    // Names in order of arrival, so a comparison with a whole list checks order, repeats and
    // absent events at once.
    std::vector<std::string> events;
    // Filled only by OnDrag, so it has one entry for each "drag" in events and none for the other
    // names.
    std::vector<Vector2> deltas;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& d) override {
        events.push_back("drag");
        deltas.push_back(d.Delta);
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

// Googletest builds a new fixture object for each test, so every test starts with its own canvas
// and nothing carries over through this class.
class PointerTest : public UiFixture {
protected:
    void SetUp() override { canvas = MakeCanvas("Canvas"); }
    // A button in the middle of the screen that counts its clicks.
    Button* CountingButton(Transform* parent, const std::string& name, int& clicks) {
        Button* b = MakeButton(parent, name);
        // The listener holds a reference, so the counter must stay alive for as long as the button
        // can still be clicked.
        b->OnClick().AddListener([&clicks] { ++clicks; });
        return b;
    }
    Canvas* canvas = nullptr;
};

}  // namespace

TEST_F(PointerTest, FullScreenImageThatCatchesTouchesKeepsClicksFromTheButtonBehindIt) {
    struct Case {
        bool raycastTarget;
        bool groupBlocks;
        int clicks;
    } cases[] = {
        {true, true, 0},   // the image catches the touch; the button never hears it
        {false, true, 1},  // an image that does not catch touches lets the click through
        {true, false, 1},  // a group that does not block raycasts lets it through too
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "raycastTarget=" << c.raycastTarget << " groupBlocks=" << c.groupBlocks);
        // The screen is built anew for each row under its own name, beside the fixture's canvas,
        // which stays empty in this test.
        Canvas* local = MakeCanvas("Screen");
        int clicks = 0;
        CountingButton(local->transform(), "Button", clicks);
        // Created after the button, the blocker is the later sibling and lies on top of it over
        // the full screen.
        RectTransform* blocker = MakeFull(local->transform(), "Blocker");
        blocker->gameObject()->AddComponent<Image>()->SetRaycastTarget(c.raycastTarget);
        blocker->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(c.groupBlocks);

        PointerInput::Click(ScreenCentre());
        EXPECT_EQ(clicks, c.clicks);
        std::string reason;
        // A successful ClickPath also clicks, which takes the counter from 1 to 2 in the rows that
        // let the touch through. The expectation therefore uses the row's own c.clicks rather than
        // the running counter.
        EXPECT_EQ(PointerInput::ClickPath("Screen/Button", &reason), c.clicks == 1);
        if (c.clicks == 0) {
            EXPECT_EQ(reason, "\"Screen/Button\" is covered by \"Screen/Blocker\"");
        }
        // The screen goes away before the next row, so "Screen/Button" names one object and the
        // old listener, which refers to this row's counter, is gone before that counter ends.
        SceneObject::Destroy(local->gameObject());
        loop.Step();
    }
}

TEST_F(PointerTest, CanvasGroupThatIsNotInteractableBlocksItsButtons) {
    RectTransform* panel = MakeFull(canvas->transform(), "Panel");
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    int clicks = 0;
    Button* button = CountingButton(panel, "Button", clicks);
    // The flag is set on the panel's group and not on the button. The button's own setting is
    // untouched, yet IsInteractable answers false because it takes the groups above into account.
    group->SetInteractable(false);

    EXPECT_FALSE(button->IsInteractable());
    // A click by position is swallowed without a report, while ClickPath refuses and says why.
    // Neither may raise the counter, which is checked once for both below.
    PointerInput::Click(ScreenCentre());
    std::string reason;
    EXPECT_FALSE(PointerInput::ClickPath("Canvas/Panel/Button", &reason));
    EXPECT_EQ(reason, "\"Canvas/Panel/Button\" is not interactable");
    EXPECT_EQ(clicks, 0);

    // A group that ignores its parents restores interaction below it.
    auto* inner = button->gameObject()->AddComponent<CanvasGroup>();
    // The panel's group stays non-interactable; the group on the button itself stops the lookup
    // from reaching it.
    inner->SetIgnoreParentGroups(true);
    EXPECT_TRUE(PointerInput::ClickPath("Canvas/Panel/Button", &reason)) << reason;
    EXPECT_EQ(clicks, 1);

    // Invoking the event directly does not ask whether the button is interactable.
    button->SetInteractable(false);
    // This takes the counter from 1 to 2 although the button was switched off one line earlier.
    button->OnClick().Invoke();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, SortingOrderDecidesWhichCanvasIsOnTop) {
    struct Case {
        int firstOrder, secondOrder;
        const char* winner;
    } cases[] = {
        {0, 1, "B"},  // higher order draws later, on top
        {5, 1, "A"},  // order beats hierarchy
        {2, 2, "B"},  // equal order: the later canvas in the hierarchy is on top
    };
    for (const auto& c : cases) {
        // A is created before B, which makes B the later one in the hierarchy. In the row {5, 1} A
        // still wins, because the order is compared first and the hierarchy only settles ties such
        // as {2, 2}.
        Canvas* a = MakeCanvas("A", c.firstOrder);
        Canvas* b = MakeCanvas("B", c.secondOrder);
        std::string clicked;
        MakeButton(a->transform(), "Button")->OnClick().AddListener([&] { clicked = "A"; });
        MakeButton(b->transform(), "Button")->OnClick().AddListener([&] { clicked = "B"; });

        PointerInput::Click(ScreenCentre());
        EXPECT_EQ(clicked, c.winner) << c.firstOrder << " vs " << c.secondOrder;
        // Assigning the order, even unchanged, marks the canvas until the frame ends.
        loop.Step();
        // The step clears any mark left by building the canvas. Without this check, the mark seen
        // below could be an old one rather than the result of the assignment.
        EXPECT_FALSE(a->IsMarkedForRebuild());
        a->SetSortingOrder(c.firstOrder);
        EXPECT_TRUE(a->IsMarkedForRebuild());
        SceneObject::Destroy(a->gameObject());
        SceneObject::Destroy(b->gameObject());
        loop.Step();
    }
}

TEST_F(PointerTest, LaterSiblingIsOnTopAndMovingItFirstPutsItBelow) {
    std::string clicked;
    Button* first = MakeButton(canvas->transform(), "First");
    first->OnClick().AddListener([&] { clicked = "First"; });
    MakeButton(canvas->transform(), "Second")->OnClick().AddListener([&] { clicked = "Second"; });

    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicked, "Second");
    // "First" becomes the last child and so lies above "Second". The second click at the same
    // point now overwrites clicked with the other name.
    first->transform()->SetAsLastSibling();
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicked, "First");
}

TEST_F(PointerTest, ClickOnTheLabelReachesTheButtonAboveIt) {
    int clicks = 0;
    Button* b = MakeButton(canvas->transform(), "Play", {0, 0}, {200, 80}, "Play");
    b->OnClick().AddListener([&] { ++clicks; });
    // The premise of the test: the topmost hit is the label, a child without a click handler of
    // its own. The click has to climb from there to the button, so a failed check ends the test
    // here.
    ASSERT_EQ(PointerInput::Raycast(ScreenCentre())->gameObject()->Name(), "Label");
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ReleaseGoesToThePressedElementAndClicksOnlyOverIt) {
    int clicks = 0;
    CountingButton(canvas->transform(), "Button", clicks);
    // Its centre is 500 pixels to the right of the screen centre, exactly where the first release
    // happens, so that release lands on another graphic and not on empty space.
    MakeRect(canvas->transform(), "Elsewhere", {500, 0}, {100, 100})->gameObject()->AddComponent<Image>();

    PointerInput::Press(ScreenCentre());
    EXPECT_EQ(PointerInput::PressedObject()->Name(), "Button");
    PointerInput::Release(ScreenCentre() + Vector2{500, 0});
    EXPECT_EQ(clicks, 0);
    // The press is over even though it produced no click; a release away from the button must not
    // leave the pointer held.
    EXPECT_FALSE(PointerInput::IsPressed());

    PointerInput::Press(ScreenCentre());
    // 50 pixels from the press is still over the button, so the pointer may move between press and
    // release without losing the click.
    PointerInput::Release(ScreenCentre() + Vector2{50, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, DragDeliversPixelDeltasToTheDragSurface) {
    RectTransform* surfaceRect = MakeFull(canvas->transform(), "Surface");
    surfaceRect->gameObject()->AddComponent<Image>();
    auto* surface = surfaceRect->gameObject()->AddComponent<DragSurface>();

    std::string reason;
    // The total movement {10, 20} is split over 2 steps, which gives a delta of {5, 10} for each
    // drag event.
    ASSERT_TRUE(PointerInput::DragPath("Canvas/Surface", {10, 20}, 2, &reason)) << reason;
    // "begin" comes once, before the first "drag", and "up" comes before "end". A handler that
    // cleans up in OnEndDrag therefore runs after the release was delivered.
    EXPECT_EQ(surface->events, (std::vector<std::string>{"down", "begin", "drag", "drag", "up", "end"}));
    // Stops the test on a wrong count, since the next lines index both entries.
    ASSERT_EQ(surface->deltas.size(), 2u);
    ExpectNear(surface->deltas[0], {5, 10});
    ExpectNear(surface->deltas[1], {5, 10});
}

TEST_F(PointerTest, DragTakenByAScrollListEndsTheButtonPressWithoutAClick) {
    RectTransform* list = MakeFull(canvas->transform(), "List");
    list->gameObject()->AddComponent<Image>();
    auto* surface = list->gameObject()->AddComponent<DragSurface>();
    int clicks = 0;
    // The row is a child of the list and so lies on top of it: the press goes to the row's button,
    // not to the surface.
    CountingButton(list, "Row", clicks);

    PointerInput::Press(ScreenCentre());
    // The button does not take drags, so the movement is passed up to the list, and the press on
    // the row ends there.
    PointerInput::Drag(ScreenCentre() + Vector2{0, 30});
    // The release is back at the point of the press, over the row. The click is missing because of
    // the drag, not because the pointer was let go elsewhere.
    PointerInput::Release(ScreenCentre());
    EXPECT_EQ(clicks, 0);
    // There is no "down" or "up": the list took over the drag but was never the pressed element.
    EXPECT_EQ(surface->events, (std::vector<std::string>{"begin", "drag", "end"}));
}

TEST_F(PointerTest, DisabledEventSystemsLetNoPointerEventReachTheUi) {
    int clicks = 0;
    CountingButton(canvas->transform(), "Button", clicks);
    auto es = SceneObject::Create("EventSystem");
    auto* system = es->AddComponent<EventSystem>();
    // A second component on the same object shows that input stops when the last enabled event
    // system is switched off, not when the first one is.
    auto* second = es->AddComponent<EventSystem>();

    system->SetEnabled(false);
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicks, 1);  // one dispatcher is still on

    second->SetEnabled(false);
    PointerInput::Click(ScreenCentre());
    std::string reason;
    // ClickPath names the global cause here, although the button itself could be clicked.
    EXPECT_FALSE(PointerInput::ClickPath("Canvas/Button", &reason));
    EXPECT_EQ(reason, "pointer input is off: every event system is disabled");
    EXPECT_EQ(clicks, 1);

    second->SetEnabled(true);
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, RaycasterOrCanvasSwitchedOffMakesItsGraphicsUnreachable) {
    int clicks = 0;
    CountingButton(canvas->transform(), "Button", clicks);
    auto* raycaster = canvas->gameObject()->GetComponent<GraphicRaycaster>();

    // The two switches are tried one at a time, with the other one on, so that each has to stop
    // the click alone. The single zero check below covers both attempts.
    raycaster->SetEnabled(false);
    PointerInput::Click(ScreenCentre());
    raycaster->SetEnabled(true);
    canvas->SetEnabled(false);
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicks, 0);
    canvas->SetEnabled(true);
    // The control case: with both on again the same click arrives, so the two earlier misses came
    // from the switches and not from the position.
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerTest, ClickPathRefusesWhatAPlayerCouldNotClick) {
    int clicks = 0;
    CountingButton(canvas->transform(), "Hidden", clicks)->gameObject()->SetActive(false);
    // 5000 units from the centre is far beyond the screen's right edge.
    CountingButton(canvas->transform(), "Away", clicks)->GetRectTransform()->SetAnchoredPosition({5000, 0});
    Button* faded = CountingButton(canvas->transform(), "Faded", clicks);
    faded->GetRectTransform()->SetAnchoredPosition({0, 300});
    // The faded button stays enabled and on screen, 300 units above the centre, so transparency is
    // the one thing that can make ClickPath refuse it.
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    Button* off = CountingButton(canvas->transform(), "Off", clicks);
    off->GetRectTransform()->SetAnchoredPosition({0, -300});
    // Disabling the component gives the same reason text as clearing the interactable flag does in
    // the test for canvas groups.
    off->SetEnabled(false);

    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"Canvas/Nothing", "no object at \"Canvas/Nothing\""},
        {"Canvas/Hidden", "\"Canvas/Hidden\" is inactive"},
        {"Canvas/Away", "\"Canvas/Away\" is off screen"},
        {"Canvas/Faded", "\"Canvas/Faded\" is hidden: its canvas group is transparent"},
        {"Canvas/Off", "\"Canvas/Off\" is not interactable"},  // the button component is disabled
    };
    for (const auto& c : cases) {
        // A new string for each row, so that a reason left over from the row before cannot match.
        std::string reason;
        EXPECT_FALSE(PointerInput::ClickPath(c.path, &reason)) << c.path;
        EXPECT_EQ(reason, c.reason);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, MouseAndTouchOfTheFrameDrivePointerEvents) {
    int clicks = 0;
    CountingButton(canvas->transform(), "Button", clicks);

    Input::SetMousePosition(ScreenCentre());
    Input::SetMouseButton(0, true);
    // Setting the mouse only records its state; the frame turns it into a press. Button down and
    // button up need a frame each, otherwise the press would never be seen.
    loop.Step();
    // The left mouse button appears as pointer -1.
    EXPECT_EQ(PointerInput::PressedObject(-1)->Name(), "Button");
    Input::SetMouseButton(0, false);
    loop.Step();
    EXPECT_EQ(clicks, 1);

    // One touch told over two frames: the same leading value, 3, in Began and Ended ties them
    // together, and it is added again for the second frame.
    Input::AddTouch({3, ScreenCentre(), {}, TouchPhase::Began});
    loop.Step();
    Input::AddTouch({3, ScreenCentre(), {}, TouchPhase::Ended});
    loop.Step();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ExceptionFromAHandlerIsLoggedAndTheOthersStillRun) {
    Testing::LogCapture log;
    int clicks = 0;
    Button* b = MakeButton(canvas->transform(), "Button");
    // The throwing listener is added first. If the exception stopped the dispatch, the counter
    // would stay at 0; if it escaped, the test itself would fail.
    b->OnClick().AddPersistentListener([] { throw std::runtime_error("boom"); });
    b->OnClick().AddListener([&] { ++clicks; });
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count(LogType::Exception, "boom"), 1);
}

TEST_F(PointerTest, DestroyedButtonHearsNothing) {
    int clicks = 0;
    Button* b = CountingButton(canvas->transform(), "Button", clicks);
    PointerInput::Press(ScreenCentre());
    // The button dies between press and release. The step completes its destruction, so the
    // release has to cope with a pressed object that is gone, and b must not be used from here on.
    SceneObject::Destroy(b->gameObject());
    loop.Step();
    PointerInput::Release(ScreenCentre());
    PointerInput::Click(ScreenCentre());
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, ANewEngineForgetsHeldInputPointersSelectionAndPendingLayouts) {
    int clicks = 0;
    CountingButton(canvas->transform(), "Button", clicks);
    RectTransform* list = MakeRect(canvas->transform(), "List", {0, 300}, {100, 100});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // Works off the layouts that building the list left pending, so that the count of 1 below
    // comes from the change of spacing alone.
    loop.Step();
    Input::SetKey(KeyCode::Space, true);
    loop.Step();
    ASSERT_TRUE(PointerInput::Press(ScreenCentre()));
    EventSystem::SetSelectedGameObject(list->gameObject());
    group->SetSpacing(4);
    ASSERT_EQ(LayoutRebuilder::PendingCount(), 1);

    // Up to here a key, a pointer, a selection and a pending layout are all held. Objects made
    // before this call, canvas included, are not used again in the test.
    Testing::ResetEngine();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(PointerInput::IsPressed());
    EXPECT_EQ(EventSystem::CurrentSelectedGameObject(), nullptr);
    EXPECT_EQ(LayoutRebuilder::PendingCount(), 0);
    EXPECT_TRUE(Canvas::AllEnabled().empty());

    // The new engine runs the UI's frame work exactly once per frame.
    Canvas* fresh = MakeCanvas("Canvas");
    int freshClicks = 0;
    CountingButton(fresh->transform(), "Button", freshClicks);
    // A frame without new input: a key held in the old engine must not reappear once the new one
    // has run.
    loop.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Input::SetKey(KeyCode::Space, true);
    Input::SetMouseButton(0, true);
    Input::SetMousePosition(ScreenCentre());
    loop.Step();
    // The key counts as newly pressed after one step. A second input pass within the same frame
    // could already have turned it into a key merely held.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Input::SetMouseButton(0, false);
    loop.Step();
    EXPECT_EQ(freshClicks, 1);
    // The press held before the reset never turned into a click on the old button.
    EXPECT_EQ(clicks, 0);
}

using UiContractsDeathTest = ::testing::Test;

TEST_F(UiContractsDeathTest, MainThreadEntryPointsAbortOnAWorker) {
#if !defined(BOLTWICK_CONTRACTS)
    // GTEST_SKIP returns from the test, so the rows below do not run in such a build, where no
    // call would abort.
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    struct Row {
        const char* proves;
        // A plain function pointer, so the lambdas may capture nothing. Each joins its worker: the
        // process then dies from the check itself, and not from destroying a thread that is still
        // joinable.
        void (*call)();
        const char* message;
    };
    const Row rows[] = {
        {"input injected on a worker",
         [] { std::thread([] { Input::SetKey(KeyCode::Space, true); }).join(); },
         "Input::SetKey must be called on the main thread"},
        {"a pointer pressed on a worker",
         [] { std::thread([] { PointerInput::Press(ScreenCentre()); }).join(); },
         "PointerInput::Press must be called on the main thread"},
        {"a layout marked on a worker",
         [] { std::thread([] { LayoutRebuilder::MarkLayoutForRebuild(nullptr); }).join(); },
         "LayoutRebuilder::MarkLayoutForRebuild must be called on the main thread"},
    };
    // EXPECT_DEATH runs the call in a child process, so the abort does not end the test run, and
    // matches the message against what the child wrote to its error output.
    for (const auto& row : rows) EXPECT_DEATH(row.call(), row.message) << row.proves;
}
