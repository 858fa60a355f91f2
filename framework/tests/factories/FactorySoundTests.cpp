/*
 * Exercises the sound factory and its front end: the cap on simultaneous sounds of a clip, the
 * volume, the sound switch and the change of scene. The factory counts playing sounds by clip, and
 * that count decides whether a spawn returns a sound or null. A stopped sound is noticed when a
 * frame is stepped, which lowers the count and frees the sound for reuse, so tests step the loop
 * between stopping and counting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Assets.h"
#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/factories/FactorySound.h"
#include "framework/tests/factories/SceneFixture.h"

namespace {

using Halcyra::FactorySound;
using Halcyra::Audio::SoundBase;
using Halcyra::Enums::SoundId;
using Halcyra::Extensions::FactorySoundExtensions;
using Halcyra::Settings::GameSettings;

// Loads a scene with the factory in SetUp, so a test may spawn at once.
class FactorySoundTest : public FrameworkTesting::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        clip = Engine::Assets::Add(Engine::AudioClip::Create("Click", 0.5f));
        other = Engine::Assets::Add(Engine::AudioClip::Create("Horn", 0.5f));
        factory = NewAsset<FactorySound>();
        // Only clip is listed under an id; other can still be played by passing it directly.
        factory->Nodes = {{"", SoundId::None, clip, 0}};
        LoadScene({factory});
    }
    // Counts are keyed by the clip's instance id, so two clips do not share one.
    int Count(Engine::AudioClip* of) { return factory->PlayingSounds[of->GetInstanceID()]; }

    Engine::AudioClip* clip = nullptr;
    Engine::AudioClip* other = nullptr;
    std::shared_ptr<FactorySound> factory;
};

TEST_F(FactorySoundTest, AtMostThreeSoundsOfOneClipPlayAtOnce) {
    std::vector<SoundBase*> sounds;
    for (int i = 0; i < 3; ++i) sounds.push_back(factory->Spawn2D(clip, 1.0f));
    for (SoundBase* sound : sounds) ASSERT_NE(sound, nullptr);
    EXPECT_EQ(factory->Spawn2D(clip, 1.0f), nullptr);
    // Another clip has its own count.
    EXPECT_NE(factory->Spawn2D(other, 1.0f), nullptr);
    // Stops the source itself and not through the factory. The middle sound is picked so that the
    // reuse below can be told apart from taking the first or the last.
    sounds[1]->AudioSource->Stop();
    loop.Step();
    // Three played and one stopped, which leaves 2 and makes room for one more.
    EXPECT_EQ(Count(clip), 2);
    // The sound returned last is the one reused.
    EXPECT_EQ(factory->Spawn2D(clip, 1.0f), sounds[1]);
}

TEST_F(FactorySoundTest, VolumesFollowTheSettingOnce) {
    struct Row {
        float setting;
        float factor;
        bool frontEnd;
        float expected;
    } rows[] = {
        {0.5f, 1.0f, false, 0.5f},   // Spawn2D with a factor of 1 plays at the setting
        {0.5f, 0.5f, false, 0.25f},  // the factor scales the setting
        {0.5f, 0.0f, true, 0.5f},    // the front-end plays at the setting, not its square
        {1.0f, 0.0f, true, 1.0f},    //
    };
    for (const Row& row : rows) {
        GameSettings::SoundVolume().SetValue(row.setting);
        // Front-end rows do not use their factor; the id None leads to the same clip as the direct
        // spawn.
        SoundBase* sound = row.frontEnd ? FactorySoundExtensions::PlaySound(this, SoundId::None)
                                        : factory->Spawn2D(clip, row.factor);
        ASSERT_NE(sound, nullptr);
        EXPECT_FLOAT_EQ(sound->AudioSource->Volume(), row.expected);
        // All four rows play one clip, so without the return the fourth would meet the cap of
        // three and get null.
        sound->ReturnToPool();
    }
}

// With sound off both ways in return null, and the count stays at 0, so refused sounds use up none
// of the cap.
TEST_F(FactorySoundTest, SoundOffPlaysNothingAndCountsNothing) {
    GameSettings::SoundEnabled().SetValue(false);
    EXPECT_EQ(factory->Spawn2D(clip, 1.0f), nullptr);
    EXPECT_EQ(FactorySoundExtensions::PlaySound(this, clip), nullptr);
    EXPECT_EQ(Count(clip), 0);
}

TEST_F(FactorySoundTest, ASoundDestroyedWithItsSceneLowersItsClipsCount) {
    // Fills the cap, so a count carried over into the next scene would block the play below.
    for (int i = 0; i < 3; ++i) ASSERT_NE(factory->Spawn2D(clip, 1.0f), nullptr);
    // The scene ends while the three play; the same factory serves the next scene.
    LoadScene({factory}, 1);
    EXPECT_EQ(Count(clip), 0);
    EXPECT_NE(FactorySoundExtensions::PlaySound(this, clip), nullptr);
}

TEST_F(FactorySoundTest, ASourceHandedOutAndPlayedDirectlyIsNotTakenBack) {
    Engine::AudioSource* source = FactorySoundExtensions::GetAudioSource(this);
    ASSERT_NE(source, nullptr);
    source->SetClip(clip);
    source->Play();
    // Sixty frames outlast the 0.5 s clip, so a source managed like a spawned sound would have
    // been deactivated by now.
    loop.Frames(60);
    EXPECT_TRUE(source->gameObject()->ActiveSelf());
    // Playing the source directly bypasses the count.
    EXPECT_EQ(Count(clip), 0);
}

TEST_F(FactorySoundTest, TheFrontEndFindsTheFactoryOfTheNewScene) {
    auto next = NewAsset<FactorySound>();
    // The same id maps to another clip here, so the clip that plays tells which factory answered.
    next->Nodes = {{"", SoundId::None, other, 0}};
    LoadScene({next}, 1);
    SoundBase* sound = FactorySoundExtensions::PlaySound(this, SoundId::None);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Clip(), other);
    // A scene without a factory leaves the front end with none, and the call returns null.
    LoadScene({}, 2);
    EXPECT_EQ(FactorySoundExtensions::PlaySound(this, clip), nullptr);
}

}  // namespace
