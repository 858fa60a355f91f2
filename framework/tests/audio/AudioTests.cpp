/*
 * Checks how the audio classes answer to stored preferences, changed settings and passing time.
 * The fixture loads an empty scene and makes three short clips; a test registers a player with
 * Core, gives it tracks, calls Play and then runs frames of the stepped loop. Follow turns those
 * frames into a list of track names, so timing becomes a plain comparison of lists. Where a test
 * runs no frame between a call and its check, the effect has to come within the call itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"
#include "engine/render/Assets.h"
#include "engine/storage/Preferences.h"
#include "framework/audio/AudioClipsPlayer.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/tests/factories/SceneFixture.h"
#include "testing/TempDataFolder.h"

namespace {

using Engine::Preferences;
using Halcyra::Core;
using Halcyra::Audio::AudioClipsPlayer;
using Halcyra::Audio::MusicPlayer;
using Halcyra::Audio::TrackList;
using Halcyra::Managers::AudioSettingsManager;
using Halcyra::Settings::GameSettings;

class AudioTest : public FrameworkTesting::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        LoadScene({});
        // The length of one second is what Follow counts on: 60 frames between two readings move
        // the player on by one whole track.
        for (const char* name : {"A", "B", "C"})
            clips.push_back(Engine::Assets::Add(Engine::AudioClip::Create(name, 1.0f)));
    }
    // Core and the test share one player object, so the test can drive it directly while Core
    // holds it as a registered component.
    template <class P>
    std::shared_ptr<P> Register() {
        auto player = std::make_shared<P>();
        Core::Instance()->Add(player);
        return player;
    }
    // Names of the tracks the player is on, one per second of play, read half-way into each
    // second (away from the track boundaries).
    static std::vector<std::string> Follow(AudioClipsPlayer& player, Engine::Testing::SteppedLoop& loop, int seconds) {
        std::vector<std::string> heard;
        // Half a second of lead puts the readings at 0.5 s, 1.5 s, 2.5 s and so on. The last
        // reading is also followed by 60 frames, so Follow returns with the player half-way into
        // the second after the last one it read.
        loop.Frames(30);
        for (int i = 0; i < seconds; ++i) {
            Engine::AudioClip* track = player.CurrentTrack();
            // A dash stands for silence: either the player has stopped or it has no current track.
            // The null check comes before Name() is read.
            heard.push_back(player.IsPlaying() && track ? track->Name() : "-");
            loop.Frames(60);
        }
        return heard;
    }

    Engine::Testing::TempDataFolder data;
    // Index 0 is A, 1 is B and 2 is C, the order in which SetUp adds them.
    std::vector<Engine::AudioClip*> clips;
};

TEST_F(AudioTest, TheSettingsManagerLoadsTheFourKeysAndWritesThemBackAtOnce) {
    struct Row {
        const char* what;
        int storedSound;  // -1: nothing stored
        bool soundOn;
        int writtenSound;
    } rows[] = {
        {"no preferences", -1, true, 1},        // defaults, and all four keys written
        {"sound stored as 0", 0, false, 0},     //
        {"sound stored as 2", 2, false, 0},     // anything but 1 reads as off and 0 is written back
    };
    for (const Row& row : rows) {
        // Values written by the row before would otherwise be read as stored ones, and the row
        // with nothing stored would prove nothing about defaults.
        Preferences::DeleteAll();
        if (row.storedSound >= 0) Preferences::SetInt(AudioSettingsManager::SoundEnabledKey, row.storedSound);
        Core::Instance()->Add<AudioSettingsManager>();
        EXPECT_EQ(GameSettings::SoundEnabled().Value(), row.soundOn) << row.what;
        EXPECT_TRUE(GameSettings::MusicEnabled().Value()) << row.what;
        EXPECT_FLOAT_EQ(GameSettings::SoundVolume().Value(), 0.5f) << row.what;
        // The key is spelled out here while the row stores through the constant, so the names in
        // the preferences are pinned too. The fallback of -1 tells a key that was never written
        // from a written 0.
        EXPECT_EQ(Preferences::GetInt("SoundEnabled", -1), row.writtenSound) << row.what;
        EXPECT_EQ(Preferences::GetInt("MusicEnabled", -1), 1) << row.what;
        EXPECT_FLOAT_EQ(Preferences::GetFloat("SoundVolume", -1), 0.5f) << row.what;
        EXPECT_FLOAT_EQ(Preferences::GetFloat("MusicVolume", -1), 0.5f) << row.what;
        LoadScene({});
    }
    // Later changes are stored while the starter's object lives.
    Core::Instance()->Add<AudioSettingsManager>();
    // No frame runs before the check, so the new volume has to reach the preferences within
    // SetValue.
    GameSettings::MusicVolume().SetValue(0.8f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("MusicVolume", -1), 0.8f);
}

TEST_F(AudioTest, AClipsPlayerPlaysItsListOnceInOrderThenReportsTheEnd) {
    auto player = Register<AudioClipsPlayer>();
    int stops = 0;
    player->OnStopPlaying().Add([&] { ++stops; });
    EXPECT_FLOAT_EQ(player->Source()->Volume(), 0.0f);
    player->LoadTracks({clips[0], clips[1], clips[2]});
    player->Play();
    EXPECT_EQ(Follow(*player, loop, 4), (std::vector<std::string>{"A", "B", "C", "-"}));
    EXPECT_EQ(stops, 1);
    // The list is already at its end, and Play reports the end again before it returns, without a
    // frame being run.
    player->Play();
    EXPECT_EQ(stops, 2);
}

// The place in the list is found by searching for the current clip, not by keeping an index. In A,
// B, A the search for the second A stops at position 0, so position 1, B, comes next.
TEST_F(AudioTest, NextTrackFollowsTheFirstOccurrenceOfTheCurrentOne) {
    auto player = Register<AudioClipsPlayer>();
    player->LoadTracks({clips[0], clips[1], clips[0]});
    player->Play();
    // After the second A comes B again, so the list never ends.
    EXPECT_EQ(Follow(*player, loop, 5), (std::vector<std::string>{"A", "B", "A", "B", "A"}));
    // A clip outside the list plays; the next track is the list's first.
    player->Play(clips[2]);
    EXPECT_EQ(Follow(*player, loop, 2), (std::vector<std::string>{"C", "A"}));
}

TEST_F(AudioTest, MusicNeverRepeatsATrackUnlessItHasOnlyOne) {
    auto player = Register<MusicPlayer>();
    struct Row {
        const char* what;
        TrackList tracks;
        std::vector<std::string> expected;
    } rows[] = {
        {"one track", {clips[0]}, {"A", "A", "A"}},              // the bounded pick repeats it
        {"two tracks", {clips[0], clips[1]}, {"A", "B", "A"}},   // they alternate
        {"all equal", {clips[1], clips[1]}, {"B", "B", "B"}},    // cannot hang
    };
    // One player serves all rows, so a later row also shows that LoadTracks and Play replace the
    // list of the row before.
    for (const Row& row : rows) {
        player->LoadTracks(row.tracks);
        player->Play();
        EXPECT_EQ(Follow(*player, loop, 3), row.expected) << row.what;
    }
}

TEST_F(AudioTest, MusicOffPlaysAtZeroAndSwitchingItOnRaisesTheVolume) {
    // Switched off before the player exists, so the player has to read the setting when it starts
    // and not only react to a change.
    GameSettings::MusicEnabled().SetValue(false);
    auto player = Register<MusicPlayer>();
    player->LoadTracks({clips[0]});
    player->Play();
    EXPECT_TRUE(player->Source()->IsPlaying());
    EXPECT_FLOAT_EQ(player->Source()->Volume(), 0.0f);
    GameSettings::MusicEnabled().SetValue(true);
    EXPECT_FLOAT_EQ(player->Source()->Volume(), 0.5f);
    EXPECT_EQ(player->Source()->gameObject()->Name(), "MusicSource");
}

TEST_F(AudioTest, PlayTimeStandsStillAtTimeScaleZero) {
    auto player = Register<AudioClipsPlayer>();
    player->LoadTracks({clips[0], clips[1]});
    player->Play();
    Engine::Time::SetTimeScale(0);
    // 120 frames are two seconds at normal speed, enough to run through both tracks if unscaled
    // time were counted.
    loop.Frames(120);
    EXPECT_EQ(player->CurrentTrack(), clips[0]);
    Engine::Time::SetTimeScale(1);
    // A full second of A is still heard after the pause, so none of the paused frames were
    // counted. The scale has to be back at 1 first, or Follow would read A twice.
    EXPECT_EQ(Follow(*player, loop, 2), (std::vector<std::string>{"A", "B"}));
}

}  // namespace
