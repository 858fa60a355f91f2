#include "framework/core/GameSettings.h"

#include "engine/core/PlayerLoop.h"

namespace Halcyra::Settings {

namespace {
struct Values {
    Engine::ReactiveProperty<bool> SoundEnabled{GameSettings::kSoundEnabled};
    Engine::ReactiveProperty<float> SoundVolume{GameSettings::kSoundVolume};
    Engine::ReactiveProperty<bool> MusicEnabled{GameSettings::kMusicEnabled};
    Engine::ReactiveProperty<float> MusicVolume{GameSettings::kMusicVolume};
};

Values& All() {
    // Never destroyed: subscribers may still hold on to them while the process exits.
    static Values* values = [] {
        auto* made = new Values();
        Engine::PlayerLoop::OnReset([made] {
            made->SoundEnabled.SetValue(GameSettings::kSoundEnabled);
            made->SoundVolume.SetValue(GameSettings::kSoundVolume);
            made->MusicEnabled.SetValue(GameSettings::kMusicEnabled);
            made->MusicVolume.SetValue(GameSettings::kMusicVolume);
        });
        return made;
    }();
    return *values;
}
}  // namespace

Engine::ReactiveProperty<bool>& GameSettings::SoundEnabled() {
    return All().SoundEnabled;
}
Engine::ReactiveProperty<float>& GameSettings::SoundVolume() {
    return All().SoundVolume;
}
Engine::ReactiveProperty<bool>& GameSettings::MusicEnabled() {
    return All().MusicEnabled;
}
Engine::ReactiveProperty<float>& GameSettings::MusicVolume() {
    return All().MusicVolume;
}

}  // namespace Halcyra::Settings
