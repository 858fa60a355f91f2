#pragma once
// The process-wide audio settings: four observables made with their defaults on first use and
// kept for the whole run, across scenes (AudioSettingsManager stores them in the preferences).
// A new subscriber is called at once with the current value; an equal value notifies nobody.
// They belong to the engine context: a new one (an engine reset in tests) starts from the
// defaults, and nobody subscribed to the old ones hears of it. Main thread.
#include "engine/reactive/ReactiveProperty.h"

namespace Halcyra::Settings {

class GameSettings {
public:
    static constexpr bool kSoundEnabled = true;
    static constexpr float kSoundVolume = 0.5f;
    static constexpr bool kMusicEnabled = true;
    static constexpr float kMusicVolume = 0.5f;

    static Engine::ReactiveProperty<bool>& SoundEnabled();
    static Engine::ReactiveProperty<float>& SoundVolume();
    static Engine::ReactiveProperty<bool>& MusicEnabled();
    static Engine::ReactiveProperty<float>& MusicVolume();
};

}  // namespace Halcyra::Settings
