/*
 * Checks Animator and Animation by running a stepped loop at a fixed frame length and reading back
 * states, triggers and recorded event calls. The AnimatorTest fixture builds one controller with
 * two clips and puts an animator and an event recorder on the same object, so events the animator
 * passes end up in the recorder's list. A test changes the clip, controller or animator first,
 * then runs frames, because triggers and events take effect only as frames advance. The last test
 * uses Animation alone, with its own loop and no controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animation.h"
#include "engine/render/Animator.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// An eighth of a second is exact in binary, so sums of frames have no rounding error: 16 frames
// are exactly 2 s. Tests that land right on a clip's end or an event's time depend on this.
constexpr float kDt = 0.125f;

// Records the animation events that reach it.
class EventRecorder : public Component, public AnimationEventTarget {
public:
    // Events find their handler by the registered string, so it must match the name given to
    // AddEvent. A handler may take the event or nothing.
    EventRecorder() {
        RegisterAnimationEvent("HandleAnimationEnd", &EventRecorder::HandleAnimationEnd);
        RegisterAnimationEvent("Step", &EventRecorder::Step);
    }
    void HandleAnimationEnd() { calls.push_back("end@" + std::to_string(Time::FrameCount())); }
    void Step(const AnimationEvent& e) { calls.push_back("step:" + std::to_string(e.time)); }
    std::vector<std::string> calls;
};

// Idle (looping, 1 s) -> Action (2 s, once) on the trigger "Action"; any state -> Idle on "Idle".
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        controller->AddParameter("Action", AnimatorControllerParameterType::Trigger);
        controller->AddParameter("Idle", AnimatorControllerParameterType::Trigger);
        // No transition reads this one; it is here for the tests that set an integer.
        controller->AddParameter("Random", AnimatorControllerParameterType::Int);
        // No default state is named anywhere: the first one added, Idle, is where the animator
        // starts.
        controller->AddState("Idle", idleClip);
        controller->AddState("Action", actionClip);
        controller->AddTransition("Idle", "Action", {AnimatorCondition::Trigger("Action")});
        controller->AddAnyStateTransition("Idle", {AnimatorCondition::Trigger("Idle")});
        obj = SceneObject::Create("director");
        recorder = obj->AddComponent<EventRecorder>();
        animator = obj->AddComponent<Animator>();
        animator->SetController(controller.get());
    }
    void Frames(int n) { loop.Frames(n, kDt); }
    // Declared first, so the loop exists before the clips, controller and object are made and
    // outlives them at teardown.
    Testing::SteppedLoop loop;
    std::shared_ptr<AnimationClip> idleClip = AnimationClip::Create("idle", 1.0f, true);
    std::shared_ptr<AnimationClip> actionClip = AnimationClip::Create("action", 2.0f, false);
    std::shared_ptr<AnimatorController> controller = AnimatorController::Create("Director");
    Ref<SceneObject> obj;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, TriggerFiresItsTransitionAndIsConsumed) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetTrigger("Action");
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Action")));
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Action");
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Action")));

    // A trigger no transition of the current state uses stays set until reset.
    animator->SetTrigger(Animator::StringToHash("Action"));
    Frames(3);
    EXPECT_TRUE(animator->IsTriggerSet(Animator::StringToHash("Action")));
    animator->ResetTrigger("Action");
    EXPECT_FALSE(animator->IsTriggerSet(Animator::StringToHash("Action")));

    // From any state.
    animator->SetTrigger("Idle");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, ClipEventCallsTheHandlerOfThatName) {
    // Added at run time, the way the end-event generator does it: length minus 0.1 s.
    actionClip->AddEvent({actionClip->Length() - 0.1f, "HandleAnimationEnd"});
    // Passed in frame 4 (4 x 0.125 s) with no handler of that name: nothing is recorded and
    // playback goes on.
    actionClip->AddEvent({0.5f, "NobodyListens"});
    animator->Play("Action");
    Frames(15);  // 1.875 s
    EXPECT_TRUE(recorder->calls.empty());
    Frames(1);  // 2.0 s passes 1.9 s
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"end@16"}));
    Frames(16);  // a clip that does not loop fires once
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOnEveryLoop) {
    idleClip->AddEvent({0.0f, "Step"});
    idleClip->AddEvent({0.5f, "Step"});
    Frames(20);  // 2.5 s in Idle: loops starting at 0, 1 and 2
    // Frame 20 ends exactly on 2.5 s and still fires the third 0.5 event, so a frame includes the
    // time it ends on. The recorded time is the position within the clip, not the total: 0.5 in
    // the second loop, not 1.5.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"step:0.000000", "step:0.500000", "step:0.000000",
                                                         "step:0.500000", "step:0.000000", "step:0.500000"}));
}

TEST_F(AnimatorTest, EventsOnASharedClipReachEveryAnimatorAndStayOnTheClip) {
    auto other = SceneObject::Create("employee");
    auto* rec2 = other->AddComponent<EventRecorder>();
    other->AddComponent<Animator>()->SetController(controller.get());
    idleClip->AddEvent({0.25f, "Step"});
    // Two frames reach exactly 0.25 s, so each recorder hears the event once.
    Frames(2);
    EXPECT_EQ(recorder->calls.size(), 1u);
    EXPECT_EQ(rec2->calls.size(), 1u);
    EXPECT_EQ(idleClip->Events().size(), 1u);
}

TEST_F(AnimatorTest, ScaledTimeZeroFreezesTheAnimator) {
    idleClip->AddEvent({0.25f, "Step"});
    // Set but never acted on: with no scaled time passing, even a ready transition is not taken.
    animator->SetTrigger("Action");
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(AnimatorTest, NewControllerRestartsInItsDefaultStateWithDefaults) {
    animator->SetInteger("Random", 2);
    animator->Play("Action");
    auto other = AnimatorController::Create("Employee");
    other->AddParameter("A", AnimatorControllerParameterType::Trigger);
    other->AddParameter("B", AnimatorControllerParameterType::Trigger);
    other->AddState("Sit", AnimationClip::Create("sit", 1.0f, true));
    animator->SetController(other.get());
    EXPECT_EQ(animator->CurrentStateName(), "Sit");
    auto params = animator->Parameters();
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].name, "A");
    EXPECT_EQ(params[1].type, AnimatorControllerParameterType::Trigger);
    EXPECT_EQ(params[1].nameHash, Animator::StringToHash("B"));

    // Going back does not resume: the state is Idle rather than Action, and Random is 0 rather
    // than the 2 set earlier.
    animator->SetController(controller.get());
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetInteger("Random"), 0);
}

TEST_F(AnimatorTest, WrongParametersWarnAndChangeNothing) {
    Testing::LogCapture log;
    animator->SetTrigger("Missing");
    animator->SetInteger("Action", 3);  // a trigger, not an int
    animator->Play("Nowhere");
    // One warning for each of the three calls above.
    EXPECT_EQ(log.Count(LogType::Warning, "[Animator]"), 3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NE(Animator::StringToHash("Missing"), 0);
}

TEST_F(AnimatorTest, ExitTimeTransitionWaitsForTheClipToEnd) {
    // The 1.0 is a fraction of the clip's length, not seconds: the 2 s clip is still in Action
    // after 16 frames. Reaching the end is not enough in that same frame; the change comes in the
    // next one.
    controller->AddTransition({"Action", "Idle", {}, true, 1.0f});
    animator->Play("Action");
    Frames(16);  // exactly 2 s
    EXPECT_EQ(animator->CurrentStateName(), "Action");
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST(AnimationTest, PlaysUntilItsClipsLength) {
    Testing::SteppedLoop loop;
    auto obj = SceneObject::Create("fx");
    auto* anim = obj->AddComponent<Animation>();
    anim->SetClip(AnimationClip::Create("pulse", 0.5f).get());
    // Giving it a clip does not start it; Play must be called.
    EXPECT_FALSE(anim->IsPlaying());  // enabled before it had a clip
    ASSERT_TRUE(anim->Play());
    loop.Frames(3, kDt);
    EXPECT_TRUE(anim->IsPlaying());
    // The fourth frame reaches 0.5 s exactly, and playback ends in that frame, not the one after.
    loop.Frames(1, kDt);
    EXPECT_FALSE(anim->IsPlaying());
    anim->Play();
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}
