/*
 * Plays sources on a hand-stepped loop and checks their play state and position after known
 * amounts of frame time. The fixture supplies a stopped source with a one-second clip, so the
 * expected positions follow from adding up the frame lengths. The usual order is to start
 * playback, step frames, then read the source. The later tests cover clip data, the state left by
 * an engine reset, and the thread checks, which end a child process instead of this one.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// A source on a fresh object with a 1 s clip, not playing on wake.
class AudioSourceTest : public ::testing::Test {
protected:
    // Members are built in declaration order before this body runs, so the loop and the clip exist
    // before the object is created.
    AudioSourceTest() {
        obj = SceneObject::Create("speaker");
        source = obj->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
    }
    Testing::SteppedLoop loop;
    std::shared_ptr<AudioClip> clip = AudioClip::Create("beep", 1.0f);
    Ref<SceneObject> obj;
    // Belongs to obj and must not be used once obj tests false, as it does after an engine reset.
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(AudioSourceTest, NonLoopingClipEndsAtItsLengthOnUnscaledTime) {
    // Time scale 0 must not freeze the audio clock.
    Time::SetTimeScale(0);
    source->Play();
    loop.Frames(5, 0.15f);  // 0.75 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.75f, 1e-4f);
    // Six frames reach 0.9 s and the seventh passes the 1 s end, so the position returns to 0
    // instead of staying at 1.05.
    loop.Frames(2, 0.15f);  // 1.05 s
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
    source->SetLoop(true);
    source->Play();
    // Four frames fill the clip exactly and the fifth begins the second pass, which leaves 0.25 s.
    loop.Frames(5, 0.25f);  // 1.25 s
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, PauseKeepsTheTimeStopRewindsAndPlayRestarts) {
    source->Play();
    loop.Frames(2, 0.2f);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    // A running clock would add 0.6 s here and carry the source from 0.4 s to the end of its clip.
    loop.Frames(3, 0.2f);
    EXPECT_NEAR(source->PlaybackTime(), 0.4f, 1e-4f);  // frozen while paused
    source->UnPause();
    loop.Step(0.2f);
    EXPECT_NEAR(source->PlaybackTime(), 0.6f, 1e-4f);
    // Play on a source that is already playing starts again from 0, unlike UnPause, which went on
    // from 0.4 s.
    source->Play();
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
    EXPECT_TRUE(source->IsPlaying());
    loop.Step(0.2f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->PlaybackTime(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnADisabledSourceOrInactiveObjectWarnsAndDoesNothing) {
    Testing::LogCapture log;
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    // Enabled again first, so that the inactive object is the sole reason for the second refusal.
    source->SetEnabled(true);
    obj->SetActive(false);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogType::Warning, "[Audio]"), 2);
}

TEST_F(AudioSourceTest, DeactivatingOrChangingTheClipStopsPlayback) {
    source->Play();
    obj->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    obj->SetActive(true);
    // Reactivation does not resume playback while play-on-awake is off. Without this call the clip
    // change below would act on a stopped source and prove nothing.
    source->Play();
    source->SetClip(AudioClip::Create("other", 2.0f));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    source->SetClip(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->Clip(), nullptr);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndVolumeIsClamped) {
    auto other = SceneObject::Create("music");
    // Deactivated before the component is added, so the source can get its clip before it first
    // becomes active. Its play-on-awake setting is left at the default.
    other->SetActive(false);
    auto* s = other->AddComponent<AudioSource>();
    s->SetClip(clip);
    EXPECT_FALSE(s->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());

    struct Case {
        float in, out;
    } cases[] = {
        {0.25f, 0.25f},  // inside the range: kept
        {-1.0f, 0.0f},   // below: 0
        {3.0f, 1.0f},    // above: 1
    };
    for (auto& c : cases) {
        s->SetVolume(c.in);
        EXPECT_FLOAT_EQ(s->Volume(), c.out) << c.in;
    }
}

TEST(AudioClipTest, EveryClipHasItsOwnIdAndASafeLength) {
    auto a = AudioClip::Create("a", 2.5f);
    auto b = AudioClip::Create("b", -3.0f);
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    EXPECT_GT(a->GetInstanceID(), 0);
    EXPECT_FLOAT_EQ(a->Length(), 2.5f);
    EXPECT_FLOAT_EQ(b->Length(), 0.0f);
}

TEST_F(AudioSourceTest, ANewEngineForgetsTheListenerAndTheOldSources) {
    // Both values differ from the defaults expected after the reset, so a leftover would show.
    AudioListener::SetVolume(0.25f);
    AudioListener::SetPaused(true);
    source->Play();
    loop.Step(0.1f);

    Testing::ResetEngine();
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    EXPECT_FALSE(AudioListener::Paused());
    EXPECT_FALSE(obj);

    auto speaker = SceneObject::Create("speaker");
    auto* fresh = speaker->AddComponent<AudioSource>();
    fresh->SetClip(AudioClip::Create("beep", 1.0f));
    fresh->Play();
    // A source advanced twice in each frame would read 0.6 s here.
    loop.Frames(3, 0.1f);
    // One clock per engine: each frame advances the source once.
    EXPECT_NEAR(fresh->PlaybackTime(), 0.3f, 1e-4f);
}

using AudioContractsDeathTest = ::testing::Test;

TEST_F(AudioContractsDeathTest, MainThreadEntryPointsAbortOnAWorker) {
#if !defined(BOLTWICK_CONTRACTS)
    GTEST_SKIP() << "contract checks are compiled out in this build";
#endif
    // The lambdas in the rows capture nothing, which lets them convert to plain function pointers.
    struct Row {
        const char* proves;
        void (*call)();
        const char* message;
    };
    const Row rows[] = {
        {"the master volume set on a worker",
         [] { std::thread([] { AudioListener::SetVolume(0.5f); }).join(); },
         "AudioListener::SetVolume must be called on the main thread"},
        {"a source played on a worker",
         [] {
             // Created on the calling thread, so Play is the one call made from the worker.
             auto* source = SceneObject::Create("speaker")->AddComponent<AudioSource>();
             std::thread([source] { source->Play(); }).join();
         },
         "AudioSource::Play must be called on the main thread"},
    };
    // Each call runs in a child process, so one abort does not keep the next row from being
    // checked.
    for (const auto& row : rows) EXPECT_DEATH(row.call(), row.message) << row.proves;
}
