/*
 * Shuffles the scene's track list once on waking and starts the player with it, then lets two
 * global events stop the music or swap the list. The shuffled order is written back into the
 * shared DataAudioTracks, so later readers of that data see it too. Both event handlers depend on
 * the player pointer fetched in OnAwake and ignore events while it is null.
 */
#include "shell/MusicSystem.h"

#include <cstdint>
#include <limits>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "framework/collections/CollectionsExtensions.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"

namespace Boltwick::Audio {

using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;

void MusicSystem::OnAwake() {
    _musicPlayer = Core::Get<Halcyra::Audio::MusicPlayer>();
    auto* tracks = Core::Get<DataAudioTracks>();
    _dataAudioTracks = tracks != nullptr ? tracks->weak_from_this().lock() : nullptr;
    if (_dataAudioTracks) {
        // Seeded from the engine's generator rather than the clock, so tests and seeded runs
        // repeat the same orders.
        Engine::SystemRandom random(Engine::Random::Range(0, std::numeric_limits<std::int32_t>::max()));
        _dataAudioTracks->Tracks = Halcyra::Extensions::CollectionsExtensions::Shuffle(_dataAudioTracks->Tracks, random);
    }
    // Tested only after the shuffle, so the shared list is reordered even in a scene without a
    // player.
    if (_musicPlayer == nullptr) {
        Engine::Log::Warning("[MusicSystem] the scene has no MusicPlayer: no music");
        return;
    }
    _musicPlayer->LoadTracks(_dataAudioTracks ? _dataAudioTracks->Tracks : Halcyra::Audio::TrackList{});
    _musicPlayer->Play();
}

void MusicSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<StopMusicEvent>(this);
    EventsExtensions::ListenGlobalEvent<PlayTracksEvent>(this);
}

void MusicSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<StopMusicEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<PlayTracksEvent>(this);
}

void MusicSystem::handleCallback(StopMusicEvent) {
    if (_musicPlayer != nullptr) _musicPlayer->Stop();
}

void MusicSystem::handleCallback(PlayTracksEvent arguments) {
    if (_musicPlayer == nullptr) return;
    // Loading comes first so that PlayNext picks from the new list. This handler does not write
    // DataAudioTracks.
    _musicPlayer->LoadTracks(arguments.Tracks);
    _musicPlayer->PlayNext();
}

}  // namespace Boltwick::Audio
