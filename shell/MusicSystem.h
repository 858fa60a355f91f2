#pragma once
// Plays the scene's music. When it wakes it shuffles DataAudioTracks (every order possible, drawn
// from the engine's shared generator, so a seeded run repeats its orders and each scene draws
// afresh), loads the list into the scene's MusicPlayer and starts it; the player keeps to the
// music settings. Without a MusicPlayer it does nothing; without DataAudioTracks the player gets
// an empty list and stays silent.
#include <memory>

#include "framework/audio/AudioClipsPlayer.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AudioEvents.h"
#include "shell/DataAudioTracks.h"

namespace Boltwick::Audio {

class MusicSystem : public Halcyra::Managers::SystemBase,
                    public Halcyra::IAwake,
                    public Halcyra::IListen<StopMusicEvent>,
                    public Halcyra::IListen<PlayTracksEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Stops the player.
    void handleCallback(StopMusicEvent arguments) override;
    // Loads the event's tracks and plays the player's next pick among them.
    void handleCallback(PlayTracksEvent arguments) override;

private:
    // Registered in the same Core, so it lives as long as this system does.
    Halcyra::Audio::MusicPlayer* _musicPlayer = nullptr;
    std::shared_ptr<DataAudioTracks> _dataAudioTracks;
};

}  // namespace Boltwick::Audio
