#pragma once
// Pooled visual effects. Each plays animations or particle systems, or stands for a lifetime, and
// once finished stops and hands itself back to the FactoryFX of the current Core. Effects tick from
// their own per-frame callback, so only while their scene object is active.
#include <vector>

#include "engine/render/Animation.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/LifeCycle.h"
#include "framework/factories/ScenePoolable.h"

namespace Framework::FX {

class IFX {
public:
    virtual ~IFX() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

class EffectBase : public Halcyra::Entities::ScenePoolable, public IFX {
public:
    // Nothing in the base.
    void Play() override {}
    void Stop() override {}

protected:
    // The kinds' own return: stopped, then to the FactoryFX of Core::Instance(); without one the
    // effect stays where it is, active.
    void ReturnToEffectsPool();
};

// Plays its animations; returns itself once none plays, unless looped.
class AnimationFX : public EffectBase, public Halcyra::ITick {
public:
    void ReturnToPool() override;
    void Play() override;
    void Stop() override;
    void Tick() override;

    std::vector<Engine::Ref<Engine::Animation>> animations;
    bool isLooped = false;

protected:
    void Update() override { Tick(); }

private:
    bool _isPlayed = false;
};

// Plays its particle systems; returns itself once none is alive, unless looped.
class ParticlesBaseFX : public EffectBase, public Halcyra::ITick {
public:
    void ReturnToPool() override;
    void Play() override;
    void Stop() override;
    void Pause();
    void Tick() override;

    std::vector<Engine::Ref<Engine::ParticleSystem>> _particleSystems;
    // Also set at the start when one of the systems loops; never cleared by code.
    bool isLooped = false;

protected:
    void Start() override;
    void Update() override { Tick(); }

private:
    bool _isPlayed = false;
};

// Stands for lifetime seconds of game time after Play, then returns itself.
class TemporaryFX : public EffectBase, public Halcyra::ITick {
public:
    void ReturnToPool() override;
    // Marks it played and restarts its clock (otherwise it would never return).
    void Play() override;
    void Tick() override;

    float lifetime = 0.0f;

protected:
    void Update() override { Tick(); }

private:
    float _timeElapsed = 0.0f;
    bool _isPlayed = false;
};

}  // namespace Framework::FX
