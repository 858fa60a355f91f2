/*
 * Hands out references to audio properties that sit together in one struct per engine context, so
 * callers in the same context read, set and observe the same four objects.
 */
#include "framework/core/GameSettings.h"

#include "engine/base/ContextLocal.h"

namespace Halcyra::Settings {

namespace {
struct Values {
    Engine::ReactiveProperty<bool> SoundEnabled{GameSettings::kSoundEnabled};
    Engine::ReactiveProperty<float> SoundVolume{GameSettings::kSoundVolume};
    Engine::ReactiveProperty<bool> MusicEnabled{GameSettings::kMusicEnabled};
    Engine::ReactiveProperty<float> MusicVolume{GameSettings::kMusicVolume};
};

// Subscriptions share the properties' state, so one disposed after the context ended is harmless.
Values& All() {
    return Engine::ContextLocal<Values>();
}
}  // namespace

// The reference points into the current context's Values, so one kept across an engine reset would
// not reach the new properties.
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
