// The scene's music through MusicSystem in scenes started as the game starts them: the list the
// starter object's wrapper brings, shuffled afresh by every scene, and the two music events.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Assets.h"
#include "framework/audio/AudioClipsPlayer.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/testing/StarterScene.h"
#include "shell/AudioEvents.h"
#include "shell/DataAudioTracks.h"
#include "shell/DataAudioTracksWrapper.h"
#include "shell/MusicSystem.h"
#include "shell/ScriptableTrackList.h"
#include "testing/EngineContext.h"
#include "testing/SteppedLoop.h"

namespace {

using Boltwick::Audio::DataAudioTracks;
using Boltwick::Audio::DataAudioTracksWrapper;
using Boltwick::Audio::MusicSystem;
using Boltwick::Audio::PlayTracksEvent;
using Boltwick::Audio::ScriptableTrackList;
using Boltwick::Audio::StopMusicEvent;
using Halcyra::Core;
using Halcyra::Audio::MusicPlayer;
using Halcyra::Audio::TrackList;
using Halcyra::Extensions::EventsExtensions;

constexpr int kMenuScene = 2;

std::string Names(const TrackList& tracks) {
    std::string names;
    for (const auto& track : tracks) names += track ? track->Name() : "?";
    return names;
}

class MusicSystemTest : public ::testing::Test {
protected:
    // The clips and the scene's list asset; withList false leaves the wrapper without a list.
    void RegisterMenuScene(bool withList = true) {
        clips.clear();
        for (const char* name : {"A", "B", "C"})
            clips.push_back(Engine::Assets::Add(Engine::AudioClip::Create(name, 1.0f)));
        auto asset = std::make_shared<ScriptableTrackList>("MenuMusic");
        asset->tracks = {clips[0], clips[1], clips[2]};
        list = Engine::Assets::Add(std::move(asset));

        FrameworkTesting::StarterScene scene;
        scene.Managers = [](Core& core) { core.Add<MusicPlayer>(); };
        scene.Build = [this, withList](Engine::SceneObject& starter) {
            starter.AddComponent<DataAudioTracksWrapper>()->trackList = withList ? list : nullptr;
        };
        scene.Systems = [](Core& core) { core.Add<MusicSystem>(); };
        scene.Register(kMenuScene);
    }

    // Starts the scene anew and answers the order its music was shuffled into.
    std::string StartScene() {
        FrameworkTesting::LoadStarterScene(kMenuScene);
        loop.Step();
        auto* data = Core::Get<DataAudioTracks>();
        return data != nullptr ? Names(data->Tracks) : "no data";
    }

    static MusicPlayer& Player() { return *Core::Get<MusicPlayer>(); }

    Engine::Testing::SteppedLoop loop;
    std::vector<Engine::AudioClip*> clips;
    ScriptableTrackList* list = nullptr;
};

TEST_F(MusicSystemTest, EverySceneShufflesItsOwnCopyOfTheListAndPlaysItsFirstTrack) {
    RegisterMenuScene();
    Engine::Random::InitState(11);
    std::set<std::string> orders;
    std::vector<std::string> sequence;
    for (int scene = 0; scene < 60 && orders.size() < 6; ++scene) {
        const std::string order = StartScene();
        SCOPED_TRACE("scene " + std::to_string(scene) + ": " + order);
        std::string sorted = order;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, "ABC") << "the same clips, each once";
        // The player holds the shuffled list and plays its first track.
        EXPECT_EQ(Names(Player().Tracks), order);
        ASSERT_NE(Player().CurrentTrack(), nullptr);
        EXPECT_EQ(Player().CurrentTrack()->Name(), order.substr(0, 1));
        EXPECT_TRUE(Player().IsPlaying());
        EXPECT_TRUE(Player().Source()->IsPlaying());
        // The asset keeps the editor's order.
        EXPECT_EQ(Names(list->Tracks()), "ABC");
        orders.insert(order);
        sequence.push_back(order);
    }
    EXPECT_EQ(orders.size(), 6u) << "every order of three clips comes up";

    // The orders come from the engine's generator: the same seed in a new process repeats them.
    Engine::Testing::ResetEngine();
    RegisterMenuScene();
    Engine::Random::InitState(11);
    std::vector<std::string> again;
    for (size_t scene = 0; scene < sequence.size(); ++scene) again.push_back(StartScene());
    EXPECT_EQ(again, sequence);
}

TEST_F(MusicSystemTest, WithoutAListTheSceneStaysSilent) {
    RegisterMenuScene(false);
    EXPECT_EQ(StartScene(), "");
    EXPECT_TRUE(Player().Tracks.empty());
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_FALSE(Player().Source()->IsPlaying());
}

TEST_F(MusicSystemTest, TheEventsStopTheMusicOrSwitchToOtherTracks) {
    RegisterMenuScene();
    StartScene();
    EventsExtensions::SendGlobalEvent(nullptr, StopMusicEvent{});
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_FALSE(Player().Source()->IsPlaying());

    auto* d = Engine::Assets::Add(Engine::AudioClip::Create("D", 1.0f));
    auto* e = Engine::Assets::Add(Engine::AudioClip::Create("E", 1.0f));
    EventsExtensions::SendGlobalEvent(nullptr, PlayTracksEvent{{d, e}});
    EXPECT_EQ(Names(Player().Tracks), "DE");
    // Loading selects D; the next pick is another track of the new list.
    ASSERT_NE(Player().CurrentTrack(), nullptr);
    EXPECT_EQ(Player().CurrentTrack()->Name(), "E");
    EXPECT_TRUE(Player().Source()->IsPlaying());
    // The scene's own list is left as it was.
    EXPECT_EQ(Core::Get<DataAudioTracks>()->Tracks.size(), 3u);
}

}  // namespace
