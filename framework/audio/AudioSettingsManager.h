#pragma once
// Loads the four audio settings of GameSettings from the preferences when registered, then writes
// each back whenever it changes (the first call of each subscription writes it at once).
#include <string>

#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"

namespace Halcyra::Managers {

class AudioSettingsManager : public SystemBase, public IAwake {
public:
    static constexpr const char* SoundEnabledKey = "SoundEnabled";
    static constexpr const char* MusicEnabledKey = "MusicEnabled";
    static constexpr const char* SoundVolumeKey = "SoundVolume";
    static constexpr const char* MusicVolumeKey = "MusicVolume";

    // Loads, then subscribes for as long as the running starter's scene object lives.
    void OnAwake() override;

private:
    static void Load();
    static void OnSoundEnabledChanged(bool value);
    static void OnSoundVolumeChanged(float value);
    static void OnMusicEnabledChanged(bool value);
    static void OnMusicVolumeChanged(float value);
};

}  // namespace Halcyra::Managers
