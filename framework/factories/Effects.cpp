/*
 * Runs an effect from Play to its return. Play raises a flag, and Tick watches for the end only
 * while that flag is set, so an AnimationFX or ParticlesBaseFX stopped by hand is not returned by
 * Tick. At the end ReturnToPool clears the flag, and the shared base method stops the effect
 * before the factory deactivates it.
 */
#include "framework/factories/Effects.h"

#include "engine/core/Time.h"
#include "framework/core/Core.h"
#include "framework/factories/FactoryFX.h"

namespace Framework::FX {

void EffectBase::ReturnToEffectsPool() {
    Stop();
    if (auto* factory = Halcyra::Core::Get<Halcyra::FactoryFX>()) factory->ReturnInstance(this);
}

void AnimationFX::ReturnToPool() {
    _isPlayed = false;
    ReturnToEffectsPool();
}

void AnimationFX::Play() {
    _isPlayed = true;
    for (auto& animation : animations)
        if (auto* live = animation.Get()) live->Play();
}

void AnimationFX::Stop() {
    for (auto& animation : animations)
        if (auto* live = animation.Get()) live->Stop();
    _isPlayed = false;
}

void AnimationFX::Tick() {
    if (!_isPlayed || isLooped) return;
    // One live animation still playing keeps the effect out. With an empty list, or only dead
    // references, it goes back on the first Tick after Play.
    for (auto& animation : animations)
        if (auto* live = animation.Get(); live != nullptr && live->IsPlaying()) return;
    ReturnToPool();
}

void ParticlesBaseFX::Start() {
    // One looping system is enough, as it would never let the effect finish; its user must then
    // call ReturnToPool.
    for (auto& system : _particleSystems)
        if (auto* live = system.Get(); live != nullptr && live->Loop()) {
            isLooped = true;
            break;
        }
}

void ParticlesBaseFX::ReturnToPool() {
    _isPlayed = false;
    ReturnToEffectsPool();
}

void ParticlesBaseFX::Play() {
    _isPlayed = true;
    for (auto& system : _particleSystems)
        if (auto* live = system.Get()) live->Play();
}

void ParticlesBaseFX::Stop() {
    for (auto& system : _particleSystems)
        if (auto* live = system.Get()) live->Stop();
    _isPlayed = false;
}

void ParticlesBaseFX::Pause() {
    for (auto& system : _particleSystems)
        if (auto* live = system.Get()) live->Pause();
}

void ParticlesBaseFX::Tick() {
    if (!_isPlayed || isLooped) return;
    for (auto& system : _particleSystems)
        if (auto* live = system.Get(); live != nullptr && live->IsAlive()) return;
    ReturnToPool();
}

void TemporaryFX::ReturnToPool() {
    // Stop is not overridden here, so this line alone clears the flag.
    _isPlayed = false;
    ReturnToEffectsPool();
}

void TemporaryFX::Play() {
    _isPlayed = true;
    _timeElapsed = 0.0f;
}

void TemporaryFX::Tick() {
    _timeElapsed += Engine::Time::DeltaTime();
    // With lifetime 2 and frames of 0.5 seconds, the fourth Tick after Play returns it.
    if (_isPlayed && _timeElapsed >= lifetime) ReturnToPool();
}

}  // namespace Framework::FX
