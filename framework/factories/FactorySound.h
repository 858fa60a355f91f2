#pragma once
// Short non-spatial sounds: pooled SoundBase objects that play one clip each and hand themselves
// back when it ends. At most three sounds of one clip play at once; the sound settings of
// GameSettings apply. The per-clip counts belong to the factory object and outlive scenes, so
// every way a counted sound ends (returned, or destroyed with its scene) lowers its count.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "framework/core/IPoolable.h"
#include "framework/core/LifeCycle.h"
#include "framework/factories/Factory.h"
#include "framework/pools/SimpleScenePool.h"

namespace Halcyra {
class FactorySound;
}

namespace Halcyra::Enums {

enum class SoundId : std::int32_t {
    None = 0,
};

}  // namespace Halcyra::Enums

namespace Halcyra::Audio {

class SoundBase : public Engine::Component, public virtual IPoolable {
public:
    // The clip set on the source; null when none.
    Engine::AudioClip* Clip() const;
    // Sets clip and volume on the source and starts it; the object returns itself once it stops.
    void Play(Engine::AudioClip* audioClip, float volume);
    // Taken from the pool: stopped, no clip.
    void OnCreate() override;
    // Given back to the FactorySound of Core::Instance(); without one it stays idle where it is.
    void ReturnToPool() override;

    // The audio source on the same scene object, found when it wakes.
    Engine::Ref<Engine::AudioSource> AudioSource;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend class Halcyra::FactorySound;
    // Ends the count a factory keeps for this sound, if one does.
    void EndCount();

    bool _isPlayed = false;
    // The factory that counted this sound, and the clip key it counted.
    Engine::Ref<Halcyra::FactorySound> _countedBy;
    int32_t _countedKey = 0;
};

}  // namespace Halcyra::Audio

namespace Halcyra::Pools {

// New objects are "SoundFx" scene objects at the scene root with an audio source and a SoundBase.
class PoolSoundBase final : public SimpleScenePool<Audio::SoundBase> {
public:
    explicit PoolSoundBase(Engine::Transform* parent) : SimpleScenePool(parent) {}

protected:
    Handle CreateInstance() override;
};

}  // namespace Halcyra::Pools

namespace Halcyra {

struct SoundNode {
    // A label for the editor.
    std::string _name;
    Enums::SoundId Id = Enums::SoundId::None;
    Engine::Ref<Engine::AudioClip> SoundClip;
    // Not read by the factory.
    int32_t RegisterCount = 0;
};

class FactorySound final : public Factory, public IAwake {
public:
    static constexpr int32_t MaxDuplicateSoundsCount = 3;

    explicit FactorySound(std::string name = "FactorySound") : Factory(std::move(name)) {}

    // "SoundPool" with 50 idle sound objects and "Sounds" in the active scene. The counts stay.
    void OnAwake() override;

    // Plays the first node's clip of id; null when no node has it.
    Audio::SoundBase* Spawn2D(Enums::SoundId id, float volume);
    // Plays the clip at volume times the sound-volume setting under "Sounds"; null before waking,
    // with sound off, for a missing clip, or while three sounds of the clip play.
    Audio::SoundBase* Spawn2D(Engine::AudioClip* audioClip, float volume);
    // The first node's clip of id; null when none has it.
    Engine::AudioClip* GetTrack(Enums::SoundId id) const;
    // A sound object's source for the caller to use; not placed, counted or played.
    Engine::AudioSource* GetAudioSource();
    // Lowers the count of the clip set on the sound (not below 0) and parks it in the pool.
    void ReturnInstance(Audio::SoundBase* soundBase);

    std::vector<SoundNode> Nodes;
    // Per clip instance id, the sounds of it playing.
    std::unordered_map<int32_t, int32_t> PlayingSounds;

private:
    friend class Audio::SoundBase;
    void LowerCount(int32_t key);

    std::unique_ptr<Pools::PoolSoundBase> _pool;
    Engine::Ref<Engine::Transform> _soundsTransform;
};

}  // namespace Halcyra

namespace Halcyra::Extensions {

// The static front-end of FactorySound; the factory is kept until the next scene load or unload.
// Without a factory each gives null and nothing plays. sender is not used.
class FactorySoundExtensions {
public:
    // Plays at the sound-volume setting.
    static Audio::SoundBase* PlaySound(const void* sender, Enums::SoundId id);
    static Audio::SoundBase* PlaySound(const void* sender, Engine::AudioClip* audioClip);
    static Engine::AudioSource* GetAudioSource(const void* sender);

private:
    static FactorySound* Factory();
};

}  // namespace Halcyra::Extensions
