// Muting for adverts through AudioMuteSystem in scenes started as the game starts them, with the
// framework's settings manager storing the switches: what a run of mute events leaves of the
// player's settings, and what a scene that ends under an advert leaves for the next one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Preferences.h"
#include "framework/audio/AudioSettingsManager.h"
#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/events/EventsExtensions.h"
#include "framework/testing/StarterScene.h"
#include "shell/AudioEvents.h"
#include "shell/AudioMuteSystem.h"
#include "shell/DataAudio.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Audio::AudioMuteEvent;
using Boltwick::Audio::AudioMuteSystem;
using Boltwick::Audio::DataAudio;
using Engine::Preferences;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Managers::AudioSettingsManager;
using Halcyra::Settings::GameSettings;

constexpr int kMenuScene = 2;

class AudioMuteSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameworkTesting::StarterScene scene;
        scene.Data = [](Core& core) { core.Add<DataAudio>(); };
        scene.Systems = [](Core& core) {
            core.Add<AudioSettingsManager>();
            core.Add<AudioMuteSystem>();
        };
        scene.Register(kMenuScene);
    }

    // The player's switches as stored, then the scene started.
    void StartScene(bool sound, bool music) {
        Preferences::SetInt(AudioSettingsManager::SoundEnabledKey, sound ? 1 : 0);
        Preferences::SetInt(AudioSettingsManager::MusicEnabledKey, music ? 1 : 0);
        StartScene();
    }
    void StartScene() {
        FrameworkTesting::LoadStarterScene(kMenuScene);
        loop.Step();
    }

    static void Send(const std::vector<bool>& mutes) {
        for (bool mute : mutes) EventsExtensions::SendGlobalEvent(nullptr, AudioMuteEvent{mute});
    }
    // "sound music" as the settings hold them, e.g. "on off".
    static std::string Settings() {
        return std::string(GameSettings::SoundEnabled().Value() ? "on" : "off") + " " +
               (GameSettings::MusicEnabled().Value() ? "on" : "off");
    }
    static std::string Stored() {
        return std::string(Preferences::GetInt("SoundEnabled", -1) == 1 ? "on" : "off") + " " +
               (Preferences::GetInt("MusicEnabled", -1) == 1 ? "on" : "off");
    }

    Engine::Testing::TempDataFolder data;
    Engine::Testing::SteppedLoop loop;
};

TEST_F(AudioMuteSystemTest, UnmutingPutsBackWhatThePlayerHadBeforeTheFirstMute) {
    struct Row {
        const char* what;
        bool sound, music;
        std::vector<bool> mutes;  // true mutes, false unmutes
        const char* settings;     // what the player is left with
        bool isMuted;
    } rows[] = {
        {"a mute", true, true, {true}, "off off", true},
        {"mute twice, unmute once", true, true, {true, true, false}, "on on", false},  // the second mute remembers nothing
        {"unmute without a mute", true, false, {false}, "on off", false},             // nothing changes
        {"unmute twice", false, true, {true, false, false}, "off on", false},
        {"music off before the mute", true, false, {true, false}, "on off", false},   // stays off
        {"sound off before the mute", false, true, {true, false}, "off on", false},
        {"mute again after an unmute", true, false, {true, false, true, false}, "on off", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StartScene(row.sound, row.music);
        Send(row.mutes);
        EXPECT_EQ(Settings(), row.settings);
        EXPECT_EQ(Core::Get<DataAudio>()->IsMuted, row.isMuted);
        // What the player hears is what the settings manager stores.
        EXPECT_EQ(Stored(), row.settings);
        Send({false});
    }
}

TEST_F(AudioMuteSystemTest, ASceneEndingUnderAnAdvertLeavesThePlayersSettingsForTheNextScene) {
    struct Row {
        const char* what;
        bool sound, music;
        std::vector<bool> mutes;
        const char* next;  // the settings the next scene starts with
    } rows[] = {
        {"ended while muted", true, true, {true}, "on on"},            // not off for good
        {"ended while muted, music off", true, false, {true}, "on off"},
        {"ended after an unmute", false, true, {true, false}, "off on"},
        {"ended without an advert", false, false, {}, "off off"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StartScene(row.sound, row.music);
        Send(row.mutes);
        // The next scene reads the switches back from the preferences.
        StartScene();
        EXPECT_EQ(Settings(), row.next);
        EXPECT_EQ(Stored(), row.next);
        EXPECT_FALSE(Core::Get<DataAudio>()->IsMuted);
        // And its own unmute has nothing to put back.
        Send({false});
        EXPECT_EQ(Settings(), row.next);
    }
}

}  // namespace
