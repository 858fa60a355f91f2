// The garage characters' animations over stepped frames on the engine's animator: the end events
// added to the clips of an installed controller, an employee's triggers played one after the
// other, and the director's triggers following its states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "garage/AIEvents.h"
#include "garage/AnimationData.h"
#include "garage/tests/GarageCharactersFixture.h"

namespace {

using Boltwick::Animation::DataAnimationSequencing;
using Boltwick::Animation::SetAnimationControllerEvent;
using Engine::AnimationClip;
using Engine::AnimationEvent;

// Times come in the order the clip stores its events, and events calling other functions are left
// out.
std::vector<float> EndEventTimes(const AnimationClip& clip) {
    std::vector<float> times;
    for (const AnimationEvent& e : clip.Events())
        if (e.functionName == "HandleAnimationEnd") times.push_back(e.time);
    return times;
}

class AnimationBehavioursTest : public GarageTesting::GarageCharactersTest {};

TEST_F(AnimationBehavioursTest, OnlyClipsThatEndAndReportNoEndYetGetAnEndEventOnce) {
    auto controller = Engine::AnimatorController::Create("Workshop");
    auto twoSeconds = AnimationClip::Create("Weld", 2);
    auto marked = AnimationClip::Create("Wave", 1.5f);
    marked->AddEvent({0.5f, "HandleAnimationEnd"});
    auto looping = AnimationClip::Create("Breathe", 3, true);
    auto blink = AnimationClip::Create("Blink", 0.05f);
    controller->AddState("Weld", twoSeconds);
    controller->AddState("Wave", marked);
    controller->AddState("Breathe", looping);
    controller->AddState("Blink", blink);

    auto* first = Employee("First", {0, 0, 0});
    auto* second = Employee("Second", {2, 0, 0});
    loop.Step();
    Place({first, second}, controller);
    // The controller is placed a second time on purpose: the clips are shared, so a repeated
    // installation must not add a second event to them.
    Place({first}, controller);

    EXPECT_EQ(EndEventTimes(*twoSeconds), std::vector<float>{1.9f});
    EXPECT_EQ(EndEventTimes(*marked), std::vector<float>{0.5f});
    EXPECT_TRUE(EndEventTimes(*looping).empty());
    EXPECT_EQ(EndEventTimes(*blink), std::vector<float>{0.0f});
    // The same controller object, not a copy, which is why events added to its clips show in the
    // test's own pointers.
    EXPECT_EQ(first->animator->Controller(), controller.get());
}

TEST_F(AnimationBehavioursTest, AnEmployeePlaysItsTriggersInTurn) {
    auto* employee = Employee("Mechanic", {0, 0, 0});
    loop.Step();
    Place({employee}, EmployeeController({"A", "B"}));
    const auto* sequencing = EntityOf(employee)->Get<DataAnimationSequencing>();
    // The hashes have to follow the order in which the triggers were given.
    EXPECT_EQ(sequencing->TriggersHashes,
              (std::vector<int>{Engine::Animator::StringToHash("A"), Engine::Animator::StringToHash("B")}));

    std::vector<std::string> played;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        loop.Step();
        const std::string& state = employee->animator->CurrentStateName();
        // Start is skipped as the state before any trigger, and frames spent in one state count
        // once: A for many frames and then B gives {A, B}.
        if (state != "Start" && (played.empty() || played.back() != state)) played.push_back(state);
    }
    // Six entries need at least five changes of state, so the employee must keep going after the
    // first pass through its two triggers.
    ASSERT_GE(played.size(), 6u);
    for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]);
}

TEST_F(AnimationBehavioursTest, AnEmployeeWithOneTriggerPlaysItAgainAndOneWithoutStaysPut) {
    auto* single = Employee("Painter", {0, 0, 0});
    auto* none = Employee("Electrician", {2, 0, 0});
    loop.Step();
    Place({single}, EmployeeController({"Paint"}));
    // A controller without triggers, placed separately so that the two employees do not share one.
    Place({none}, EmployeeController({}));
    // Each entry into the state starts its clip over.
    int entries = 0;
    bool wasPainting = false;
    float lastTime = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        loop.Step();
        const float time = single->animator->CurrentClipTime();
        const bool painting = single->animator->IsInState("Paint");
        // An entry is either the first frame in Paint or a frame whose clip time has dropped, as
        // from 0.9 to 0.1. The state name alone would miss a restart, because it stays Paint
        // throughout.
        if (painting && (!wasPainting || time < lastTime)) ++entries;
        wasPainting = painting;
        // Kept up to date on frames outside Paint too, so the comparison is with the frame just
        // before.
        lastTime = time;
    }
    EXPECT_GE(entries, 3);
    // The hash still being 0 shows that no trigger was picked in all 240 frames.
    EXPECT_EQ(EntityOf(none)->Get<DataAnimationSequencing>()->PreviousTriggerHash, 0);
    EXPECT_TRUE(none->animator->IsInState("Start"));
}

TEST_F(AnimationBehavioursTest, TheDirectorsTriggersFollowItsState) {
    auto* director = Director({0, 0, 0});
    auto entity = EntityOf(director);
    Engine::Animator* animator = director->animator.Get();
    const int action = Engine::Animator::StringToHash("Action");
    const int walking = Engine::Animator::StringToHash("Walking");
    const int idle = Engine::Animator::StringToHash("Idle");
    const struct {
        Boltwick::AI::AIStates state;
        int set;
    } cases[] = {{Boltwick::AI::AIStates::Move, walking},
                 {Boltwick::AI::AIStates::Action, action},
                 {Boltwick::AI::AIStates::Idle, idle}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        // Another trigger left set is cleared by the next state.
        animator->SetTrigger(c.set == idle ? walking : idle);
        entity->SendEvent(Boltwick::AI::AIStateSetEvent{c.state});
        // Read before any frame is stepped, since the animator may use up a trigger once it runs.
        // Exactly one of the three may be set.
        for (int hash : {action, walking, idle}) EXPECT_EQ(animator->IsTriggerSet(hash), hash == c.set);
    }
    // Repeated 30 times because one draw says little about the range; the values 0, 1 and 2 are
    // allowed, both ends included.
    for (int i = 0; i < 30; ++i) {
        entity->SendEvent(Boltwick::AI::AIStateSetEvent{Boltwick::AI::AIStates::Action});
        const int random = animator->GetInteger("Random");
        EXPECT_GE(random, 0);
        EXPECT_LE(random, 2);
    }
}

}  // namespace
