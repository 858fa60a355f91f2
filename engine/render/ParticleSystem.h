#pragma once
// A particle system simulated headless: after Play, bursts emit at their times and the rate
// emits continuously, particles move by their velocity and die at the end of their lifetime, all
// on scaled time when the player loop advances the particle systems.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace Engine {

// One live particle, as read and written back with GetParticles / SetParticles.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    // Seconds left; the particle dies when it reaches 0.
    float remainingLifetime = 0;
    float startLifetime = 0;
    Color startColor = Color::White();
};

// A burst of the emission: at `time` seconds into each cycle, between minCount and maxCount
// particles (both included).
struct ParticleBurst {
    float time = 0;
    int minCount = 0;
    int maxCount = 0;
};

// Start colour: one constant colour, or a random colour between two.
struct ParticleColor {
    enum class Mode { Color, TwoColors };
    Mode mode = Mode::Color;
    Color min = Color::White();
    Color max = Color::White();
};

// The editor-set values of a particle system; scene builders fill one.
struct ParticleSystemSettings {
    // Main.
    bool loop = true;
    float duration = 5.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    ParticleColor startColor;
    // Plays each time the component is enabled.
    bool playOnAwake = true;
    int maxParticles = 1000;
    // Emission.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    // Shape: particles start inside a sphere of this radius around the system.
    float shapeRadius = 1.0f;
};

enum class ParticleStopBehavior { StopEmitting, StopEmittingAndClear };

// Disabling it (or deactivating its object) stops it and clears its particles.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    explicit ParticleSystem(ParticleSystemSettings settings);
    // A copy has the source's settings, no particles, and is not playing.
    ParticleSystem(const ParticleSystem& other);
    ~ParticleSystem() override;

    // Starts a new cycle from 0; resumes when paused; does nothing while playing.
    void Play();
    // Emission ends; live particles live on unless told to clear.
    void Stop(ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    // Freezes emission and particles; Play resumes.
    void Pause();
    // Removes every live particle.
    void Clear();
    // Started, not stopped or paused, and emitting or holding particles.
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }
    bool IsEmitting() const { return emitting_ && !paused_; }
    // Emitting, or any particle still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float CycleTime() const { return time_; }

    const ParticleSystemSettings& Settings() const { return settings_; }
    void SetSettings(ParticleSystemSettings settings);
    bool Loop() const { return settings_.loop; }
    void SetLoop(bool loop) { settings_.loop = loop; }
    float Duration() const { return settings_.duration; }
    // At least 0.05 s.
    void SetDuration(float seconds);
    float StartLifetime() const { return settings_.startLifetime; }
    void SetStartLifetime(float seconds) { settings_.startLifetime = seconds > 0 ? seconds : 0.0f; }
    float StartSpeed() const { return settings_.startSpeed; }
    void SetStartSpeed(float speed) { settings_.startSpeed = speed; }
    ParticleColor StartColor() const { return settings_.startColor; }
    // One constant colour, replacing any two-colour range.
    void SetStartColor(Color color) { settings_.startColor = {ParticleColor::Mode::Color, color, color}; }
    void SetStartColor(ParticleColor color) { settings_.startColor = color; }
    float RateOverTime() const { return settings_.rateOverTime; }
    void SetRateOverTime(float perSecond) { settings_.rateOverTime = perSecond > 0 ? perSecond : 0.0f; }
    float ShapeRadius() const { return settings_.shapeRadius; }
    void SetShapeRadius(float radius) { settings_.shapeRadius = radius > 0 ? radius : 0.0f; }

    const std::vector<ParticleBurst>& Bursts() const { return settings_.bursts; }
    int BurstCount() const { return static_cast<int>(settings_.bursts.size()); }
    // An index outside the list reads an empty burst and writes nothing.
    ParticleBurst GetBurst(int index) const;
    void SetBurst(int index, ParticleBurst burst);
    // Replaces the whole list; bursts of the running cycle not yet due are fired by the new list.
    void SetBursts(std::vector<ParticleBurst> bursts);

    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    std::vector<Particle> GetParticles() const { return particles_; }
    // Replaces the live particles (beyond maxParticles the rest is dropped); those with no
    // lifetime left are removed.
    void SetParticles(const std::vector<Particle>& particles);
    // Emits count particles at once, also when not playing.
    void Emit(int count);

    // Advances by dt seconds; the player loop calls it with the scaled delta.
    void Simulate(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void EmitOne();
    void FireBursts(float upTo);
    void MarkPassedBursts();
    ParticleSystemSettings settings_;
    std::vector<Particle> particles_;
    std::vector<bool> burstFired_;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    float time_ = 0;
    float rateOwed_ = 0;
};

}  // namespace Engine
