#pragma once
// Silences sound and music while an advert has the device's audio, then puts the player's own
// switches back. A second mute keeps the values remembered by the first; an unmute without a
// mute changes nothing. Disposed while muted (the scene ends under an advert), it unmutes first,
// so the settings, and the preferences they are stored in, do not stay off for good. Without a
// DataAudio in the scene the events are ignored.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/AudioEvents.h"
#include "shell/DataAudio.h"

namespace Boltwick::Audio {

class AudioMuteSystem : public Halcyra::Managers::SystemBase,
                        public Halcyra::IAwake,
                        public Halcyra::IListen<AudioMuteEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void Dispose() override;
    void handleCallback(AudioMuteEvent arguments) override;

private:
    void Mute();
    void Unmute();

    std::shared_ptr<DataAudio> _dataAudio;
};

}  // namespace Boltwick::Audio
