/*
 * Plays short clips on pooled sound objects and limits how many of one clip overlap. Spawn2D
 * checks the settings and the clip's count, takes an object from the pool, starts it and records
 * on it which factory counted it under which key. The object's Update notices the end and goes
 * through ReturnToPool to ReturnInstance, which lowers the count and parks it. Each count must be
 * given up just once, so whichever path lowers it also clears the record on the sound.
 */
#include "framework/factories/FactorySound.h"

#include "engine/base/ContextLocal.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/core/Core.h"
#include "framework/core/GameSettings.h"
#include "framework/factories/SceneChangeWatch.h"

namespace Halcyra::Audio {

Engine::AudioClip* SoundBase::Clip() const {
    Engine::AudioSource* source = AudioSource.Get();
    return source == nullptr ? nullptr : source->Clip();
}

void SoundBase::Awake() {
    AudioSource = GetComponent<Engine::AudioSource>();
    // Otherwise activating the object could start its source without Play, and so without a count.
    if (auto* source = AudioSource.Get()) source->SetPlayOnAwake(false);
}

void SoundBase::OnCreate() {
    if (auto* source = AudioSource.Get()) {
        source->Stop();
        source->SetClip(static_cast<Engine::AudioClip*>(nullptr));
    }
}

void SoundBase::Play(Engine::AudioClip* audioClip, float volume) {
    Engine::AudioSource* source = AudioSource.Get();
    if (source == nullptr) return;
    source->SetClip(audioClip);
    source->SetVolume(volume);
    _isPlayed = true;
    source->Play();
}

void SoundBase::Update() {
    Engine::AudioSource* source = AudioSource.Get();
    // The flag keeps idle objects, whose source is silent too, from being returned every frame. A
    // missing source counts as finished, so the object does not linger.
    if (_isPlayed && (source == nullptr || !source->IsPlaying())) ReturnToPool();
}

void SoundBase::ReturnToPool() {
    // Cleared first, so that without a factory Update does not come back here on the next frame.
    _isPlayed = false;
    if (auto* factory = Core::Get<FactorySound>()) {
        factory->ReturnInstance(this);
        return;
    }
    // Not pooled again, but its clip must not stay counted.
    EndCount();
}

void SoundBase::OnDestroy() { EndCount(); }

void SoundBase::EndCount() {
    // Uses the stored key, not the clip, which may have been changed or removed since. Clearing
    // both fields makes a second call harmless, as when OnDestroy follows a return.
    if (auto* factory = _countedBy.Get()) factory->LowerCount(_countedKey);
    _countedBy = nullptr;
    _countedKey = 0;
}

}  // namespace Halcyra::Audio

namespace Halcyra::Pools {

PoolSoundBase::Handle PoolSoundBase::CreateInstance() {
    Engine::Ref<Engine::SceneObject> object = Engine::SceneObject::Create("SoundFx");
    // The source goes on before SoundBase, which looks for it on waking.
    object->AddComponent<Engine::AudioSource>();
    return Handle(object->AddComponent<Audio::SoundBase>());
}

}  // namespace Halcyra::Pools

namespace Halcyra {

using Settings::GameSettings;

void FactorySound::OnAwake() {
    Engine::Ref<Engine::SceneObject> soundPool = Engine::SceneObject::Create("SoundPool");
    _pool = std::make_unique<Pools::PoolSoundBase>(soundPool->transform());
    _pool->Register(50);
    Engine::Ref<Engine::SceneObject> sounds = Engine::SceneObject::Create("Sounds");
    _soundsTransform = sounds->transform();
}

Audio::SoundBase* FactorySound::Spawn2D(Enums::SoundId id, float volume) {
    for (const SoundNode& node : Nodes)
        if (node.Id == id) return Spawn2D(node.SoundClip.Get(), volume);
    return nullptr;
}

Audio::SoundBase* FactorySound::Spawn2D(Engine::AudioClip* audioClip, float volume) {
    if (!_pool || !GameSettings::SoundEnabled().Value()) return nullptr;
    if (!Engine::IsAlive(audioClip)) return nullptr;
    const int32_t key = audioClip->GetInstanceID();
    // Counts of 0, 1 and 2 pass and become 1, 2 and 3; a fourth request finds 3 and gets null
    // until one of the sounds ends. Using find adds no entry for a refused clip.
    if (auto found = PlayingSounds.find(key); found != PlayingSounds.end() && found->second >= MaxDuplicateSoundsCount)
        return nullptr;
    Audio::SoundBase* sound = _pool->GetInstance().Get();
    if (sound == nullptr) return nullptr;
    sound->transform()->SetParent(_soundsTransform.Get(), true);
    // A setting of 0.5 and a volume of 0.8 play at 0.4.
    sound->Play(audioClip, GameSettings::SoundVolume().Value() * volume);
    ++PlayingSounds[key];
    // A sound still counted elsewhere (an earlier use that never ended) lets go of that count first.
    sound->EndCount();
    // Recorded only after EndCount, which would otherwise take away the count just added.
    sound->_countedBy = this;
    sound->_countedKey = key;
    return sound;
}

Engine::AudioClip* FactorySound::GetTrack(Enums::SoundId id) const {
    for (const SoundNode& node : Nodes)
        if (node.Id == id) return node.SoundClip.Get();
    return nullptr;
}

Engine::AudioSource* FactorySound::GetAudioSource() {
    if (!_pool) return nullptr;
    Audio::SoundBase* sound = _pool->GetInstance().Get();
    return sound == nullptr ? nullptr : sound->AudioSource.Get();
}

void FactorySound::ReturnInstance(Audio::SoundBase* soundBase) {
    if (!Engine::IsAlive(soundBase)) return;
    // The clip must still be set at this point, as it supplies the key.
    if (Engine::AudioClip* clip = soundBase->Clip()) LowerCount(clip->GetInstanceID());
    // The count above is the one this sound held.
    soundBase->_countedBy = nullptr;
    soundBase->_countedKey = 0;
    if (_pool) _pool->ReturnInstance(soundBase);
}

void FactorySound::LowerCount(int32_t key) {
    auto found = PlayingSounds.find(key);
    // An unknown key or a count of 0 is left alone, so counts never turn negative and loosen the
    // limit.
    if (found != PlayingSounds.end() && found->second > 0) --found->second;
}

}  // namespace Halcyra

namespace Halcyra::Extensions {

namespace {
struct CachedFactory {
    Engine::Ref<FactorySound> factory;
    Detail::SceneChangeWatch watch;
};
}  // namespace

FactorySound* FactorySoundExtensions::Factory() {
    auto& cache = Engine::ContextLocal<CachedFactory>();
    // Passing true also drops the cached factory on a scene unload, where the effects front-end
    // passes false and reacts to loads only.
    cache.watch.Ensure(true, [&cache] { cache.factory = nullptr; });
    if (auto* cached = cache.factory.Get()) return cached;
    FactorySound* found = Core::Get<FactorySound>();
    cache.factory = found;
    return found;
}

Audio::SoundBase* FactorySoundExtensions::PlaySound(const void* sender, Enums::SoundId id) {
    (void)sender;
    FactorySound* factory = Factory();
    // A factor of 1: Spawn2D applies the volume setting itself.
    return factory == nullptr ? nullptr : factory->Spawn2D(id, 1.0f);
}

Audio::SoundBase* FactorySoundExtensions::PlaySound(const void* sender, Engine::AudioClip* audioClip) {
    (void)sender;
    FactorySound* factory = Factory();
    return factory == nullptr ? nullptr : factory->Spawn2D(audioClip, 1.0f);
}

Engine::AudioSource* FactorySoundExtensions::GetAudioSource(const void* sender) {
    (void)sender;
    FactorySound* factory = Factory();
    return factory == nullptr ? nullptr : factory->GetAudioSource();
}

}  // namespace Halcyra::Extensions
