// The window state machine driven the way the game drives it: global window events (and the
// manager's Back), asserted on what the text view of the live UI shows.
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "ui_framework/tests/UITestScene.h"

namespace UITesting {
namespace {

using Boltwick::UI::HideAllWindowsEvent;
using Boltwick::UI::HideWindowEvent;
using Boltwick::UI::ShowWindowEvent;

enum class Op { Show, Hide, HideWithoutAnimation, HideAll, HideAllWithoutAnimation, Back, Frames, Expect };

struct Step {
    Op op;
    UIIDs id = UIIDs::None;
    // Show: the title the settings carry (none: no settings). Expect: the visible texts.
    const char* text = nullptr;
    int frames = 0;
};

Step Show(UIIDs id, const char* title = nullptr) { return {Op::Show, id, title}; }
Step Hide(UIIDs id) { return {Op::Hide, id}; }
Step HideNoAnim(UIIDs id) { return {Op::HideWithoutAnimation, id}; }
Step HideAll() { return {Op::HideAll}; }
Step HideAllNoAnim() { return {Op::HideAllWithoutAnimation}; }
Step Back() { return {Op::Back}; }
Step Frames(int n) { return {Op::Frames, UIIDs::None, nullptr, n}; }
Step Settle() { return Frames(40); }
Step Expect(const char* visible) { return {Op::Expect, UIIDs::None, visible}; }

constexpr UIIDs Garage = UIIDs::GarageWindow;
constexpr UIIDs Shop = UIIDs::ShopWindow;
constexpr UIIDs Profile = UIIDs::ProfileWindow;
constexpr UIIDs Offline = UIIDs::OfflinePopup;
constexpr UIIDs Session = UIIDs::AnotherSessionPopup;
constexpr UIIDs Down = UIIDs::DownPopup;

struct Scenario {
    const char* name;
    std::vector<Step> steps;
};

const Scenario kScenarios[] = {
    {"show", {Show(Garage), Settle(), Expect("Garage"), Show(UIIDs::WinWindow), Settle(), Expect("Garage")}},
    // an unregistered id does nothing
    {"show over a window", {Show(Garage), Settle(), Show(Shop), Settle(), Expect("Shop"),
                            Hide(Shop), Settle(), Expect("")}},
    // the window hidden under the new one is not brought back when the new one closes
    {"popup over a window", {Show(Garage), Settle(), Show(Offline), Settle(), Expect("Garage | dim | Offline"),
                             Hide(Offline), Settle(), Expect("Garage")}},
    // the window stays under the popup and is current again after it
    {"window opened under a popup", {Show(Offline), Settle(), Show(Shop), Settle(), Expect("Shop"),
                                     Hide(Shop), Settle(), Expect("")}},
    // the popup is hidden but stays current; its backdrop goes with it
    {"popup queued behind a popup",
     {Show(Garage), Settle(), Show(Offline), Show(Down), Settle(), Expect("Garage | dim | Offline"),
      Hide(Offline), Settle(), Expect("Garage | dim | Down"), Hide(Down), Settle(), Expect("Garage")}},
    // the queued popup waits, then comes up with its backdrop kept
    {"popup over a popup", {Show(Garage), Settle(), Show(Offline), Settle(), Show(Session),
                            Expect("Garage | dim | Offline | AnotherSession"), Hide(Session), Settle(),
                            Expect("Garage | dim | Offline")}},
    // closing the top popup brings the one under it back, still dimmed
    {"back", {Show(Garage), Settle(), Back(), Settle(), Expect("Garage"), Show(Shop), Settle(), Back(), Settle(),
              Expect("")}},
    // with one window in the history back does nothing; with two it closes the current one
    {"hide", {Show(Garage), Settle(), Hide(Garage), Frames(10), Expect("Garage"), Frames(30), Expect("")}},
    // the exit slide is still on screen a few frames later and gone once it ends
    {"hide of a window that is not current", {Show(Garage), Settle(), Hide(Shop), Settle(), Expect("Garage")}},
    {"hide without animation still slides out",
     {Show(Garage), Settle(), HideNoAnim(Garage), Frames(10), Expect("Garage"), Frames(30), Expect("")}},
    {"hide-all with a popup open",
     {Show(Garage), Settle(), Show(Offline), Settle(), HideAll(), Settle(), Expect(""), Show(Shop), Settle(),
      Expect("Shop")}},
    // no window is left on screen, and none resurfaces later
    {"hide-all with a popup over a popup",
     {Show(Garage), Settle(), Show(Offline), Settle(), Show(Session), HideAll(), Settle(), Expect("")}},
    {"hide-all without animation still slides out",
     {Show(Garage), Settle(), HideAllNoAnim(), Frames(10), Expect("Garage"), Frames(30), Expect("")}},
    {"popup opened while a window slides out",
     {Show(Garage), Settle(), Hide(Garage), Frames(5), Show(Offline), Settle(), Expect("dim | Offline")}},
    // the window's exit ending later does not take the popup's backdrop away
    {"show again while sliding out", {Show(Garage), Settle(), Hide(Garage), Frames(10), Show(Garage), Settle(),
                                      Expect("Garage")}},
    // the cancelled exit never deactivates the window shown again
    {"hide while sliding in", {Show(Garage), Frames(10), Hide(Garage), Settle(), Expect("")}},
    {"show without animation keeps the settings it had",
     {Show(Profile, "Alice"), Expect("Alice"), Show(Profile, "Bob"), Expect("Bob"), Show(Session),
      Expect("Bob | dim | AnotherSession"), Hide(Session), Expect("Bob")}},
    // closing the popup re-shows the window without animation: its history entry (Alice) is not
    // applied again
};

void PrintTo(const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

class WindowsStateMachine : public UIScene, public ::testing::WithParamInterface<Scenario> {
protected:
    void Run(const Step& step, const std::string& where) {
        switch (step.op) {
            case Op::Show: {
                std::shared_ptr<IScreenSettings> settings;
                if (step.text != nullptr) {
                    if (step.id == Down)
                        settings = std::make_shared<QueuedPopupSettings>(step.text);
                    else
                        settings = std::make_shared<TestWindowSettings>(step.text);
                }
                ::UI::Extensions::UIExtensions::ShowScreen(this, step.id, settings);
                break;
            }
            case Op::Hide:
                ::UI::Extensions::UIExtensions::HideScreen(this, step.id);
                break;
            case Op::HideWithoutAnimation:
                Send(HideWindowEvent{::UI::ScreenId(step.id), true});
                break;
            case Op::HideAll:
                Send(HideAllWindowsEvent{false});
                break;
            case Op::HideAllWithoutAnimation:
                Send(HideAllWindowsEvent{true});
                break;
            case Op::Back:
                Manager()->Back();
                break;
            case Op::Frames:
                loop.Frames(step.frames);
                break;
            case Op::Expect:
                EXPECT_EQ(Visible(), step.text) << where << "\n" << Engine::UITextView::Describe();
                break;
        }
    }
};

}  // namespace

TEST_P(WindowsStateMachine, ShowsWhatThePlayerSees) {
    const Scenario& scenario = GetParam();
    ASSERT_NE(Manager(), nullptr);
    ASSERT_EQ(Visible(), "");
    for (size_t i = 0; i < scenario.steps.size(); ++i)
        Run(scenario.steps[i], std::string(scenario.name) + ", step " + std::to_string(i));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WindowsStateMachine, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             return name;
                         });

}  // namespace UITesting
