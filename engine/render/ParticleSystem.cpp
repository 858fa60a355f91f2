/*
 * Simulates the enabled particle systems once per frame from a single player loop hook. OnEnable
 * and OnDisable keep the shared list of systems, and the hook calls Simulate on each active one
 * with the scaled delta. Simulate ages the existing particles, then walks the emission cycles
 * covered by the step, sending rate and burst emission through Emit to EmitOne, which enforces
 * maxParticles. burstFired_ runs parallel to settings_.bursts, so any change to the burst list
 * must resize it before the next step.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/PlayerLoop.h"
#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderParts.h"

namespace Engine {
namespace {

// After the animators, before the agents and audio.
constexpr int kParticlePriority = 20;
// A duration above zero makes each full cycle in Simulate use up some of the step.
constexpr float kMinDuration = 0.05f;
// A frame longer than this many cycles only plays the last ones: the rest would be invisible.
constexpr int kMaxCyclesPerStep = 64;

// The enabled systems, simulated once per frame.
struct ParticleState final : ContextPart {
    ParticleState() {
        hook = PlayerLoop::AddHook(
            LoopPhase::Advance,
            [this] {
                // A snapshot of Refs, so the loop does not depend on the list staying unchanged
                // and a destroyed system reads as null.
                std::vector<Ref<ParticleSystem>> all(enabled.begin(), enabled.end());
                float dt = Time::DeltaTime();
                for (auto& ref : all) {
                    ParticleSystem* p = ref.Get();
                    if (!p || !p->IsActiveAndEnabled()) continue;
                    if (p->gameObject() && p->gameObject()->PendingDestroy()) continue;
                    p->Simulate(dt);
                }
            },
            kParticlePriority);
    }
    // The hook captures this, so it must not outlive the state.
    ~ParticleState() override { PlayerLoop::RemoveHook(hook); }
    std::vector<ParticleSystem*> enabled;
    int hook = 0;
};
ParticleState& S() { return Detail::RenderPieceOf<ParticleState>(Detail::RenderPiece::Particles); }

// A system may outlive its context (a copy held past the end): then there is no list to leave.
void Forget(ParticleSystem* p) {
    auto* s = static_cast<ParticleState*>(Detail::RenderPieceOrNull(Detail::RenderPiece::Particles));
    if (!s) return;
    auto& list = s->enabled;
    list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

int DrawCount(const ParticleBurst& b) {
    // A maximum at or below the minimum means a fixed count: 5 and 0 give 5.
    if (b.maxCount <= b.minCount) return std::max(0, b.minCount);
    // The + 1 lets maxCount itself be drawn from a range that excludes its upper end.
    int n = Random::Range(b.minCount, b.maxCount + 1);
    return std::clamp(n, b.minCount, b.maxCount);
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::ParticleSystem(ParticleSystemSettings settings) {
    SetSettings(std::move(settings));
}

ParticleSystem::ParticleSystem(const ParticleSystem& other) : Component(other), settings_(other.settings_) {
    burstFired_.assign(settings_.bursts.size(), false);
}

ParticleSystem::~ParticleSystem() { Forget(this); }

void ParticleSystem::SetSettings(ParticleSystemSettings settings) {
    settings_ = std::move(settings);
    // The raw values are already stored; passing them through the setters applies the same limits
    // as setting them one by one.
    SetDuration(settings_.duration);
    SetStartLifetime(settings_.startLifetime);
    SetRateOverTime(settings_.rateOverTime);
    SetShapeRadius(settings_.shapeRadius);
    settings_.maxParticles = std::max(0, settings_.maxParticles);
    MarkPassedBursts();
}

void ParticleSystem::SetDuration(float seconds) {
    settings_.duration = std::isfinite(seconds) ? std::max(kMinDuration, seconds) : kMinDuration;
}

ParticleBurst ParticleSystem::GetBurst(int index) const {
    if (index < 0 || index >= BurstCount()) return {};
    return settings_.bursts[static_cast<size_t>(index)];
}

void ParticleSystem::SetBurst(int index, ParticleBurst burst) {
    if (index < 0 || index >= BurstCount()) return;
    settings_.bursts[static_cast<size_t>(index)] = burst;
    MarkPassedBursts();
}

void ParticleSystem::SetBursts(std::vector<ParticleBurst> bursts) {
    settings_.bursts = std::move(bursts);
    MarkPassedBursts();
}

void ParticleSystem::MarkPassedBursts() {
    // Bursts whose time this cycle has already passed wait for the next cycle.
    burstFired_.assign(settings_.bursts.size(), false);
    if (!emitting_) return;
    // With time_ at 2, a burst at 1 is marked as fired and one at 3 still waits. When nothing is
    // emitting all stay unmarked, because Play starts again from 0.
    for (size_t i = 0; i < settings_.bursts.size(); ++i) burstFired_[i] = settings_.bursts[i].time < time_;
}

void ParticleSystem::Play() {
    // Resuming only lifts the pause. Particles emitted by hand can be paused without a running
    // cycle, and then Play unfreezes them without starting one.
    if (paused_) {
        paused_ = false;
        return;
    }
    // A system that has finished emitting but still has live particles passes this test and starts
    // a new cycle alongside them.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    time_ = 0;
    rateOwed_ = 0;
    burstFired_.assign(settings_.bursts.size(), false);
}

void ParticleSystem::Stop(ParticleStopBehavior behavior) {
    // Lifting the pause as well lets the remaining particles move on and die.
    playing_ = emitting_ = paused_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) Clear();
}

void ParticleSystem::Pause() {
    if (playing_ || !particles_.empty()) paused_ = true;
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::IsPlaying() const { return playing_ && !paused_ && (emitting_ || !particles_.empty()); }

void ParticleSystem::SetParticles(const std::vector<Particle>& particles) {
    particles_.clear();
    for (const auto& p : particles) {
        // Only kept particles count towards the limit; expired ones in the input take no room.
        if (static_cast<int>(particles_.size()) >= settings_.maxParticles) break;
        if (p.remainingLifetime > 0) particles_.push_back(p);
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    Vector3 dir{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f)};
    dir = dir.Normalized();
    // A zero vector has no direction, so it is replaced by up.
    if (dir == Vector3::Zero()) dir = Vector3::Up();
    Vector3 origin = transform() ? transform()->Position() : Vector3::Zero();
    Particle p;
    // The origin is read only at birth, so later movement of the object does not carry the
    // particle along. With radius 1, a draw of 0.5 and speed 5, it starts 0.5 away and moves
    // outward at 5 units per second.
    p.position = origin + dir * (settings_.shapeRadius * Random::Value());
    p.velocity = dir * settings_.startSpeed;
    p.startLifetime = p.remainingLifetime = settings_.startLifetime;
    const auto& c = settings_.startColor;
    // Constant mode reads min alone and ignores max.
    p.startColor = c.mode == ParticleColor::Mode::Color ? c.min : Color::Lerp(c.min, c.max, Random::Value());
    if (p.remainingLifetime > 0) particles_.push_back(p);
}

void ParticleSystem::FireBursts(float upTo) {
    for (size_t i = 0; i < settings_.bursts.size(); ++i)
        if (!burstFired_[i] && settings_.bursts[i].time <= upTo) {
            burstFired_[i] = true;
            Emit(DrawCount(settings_.bursts[i]));
        }
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (paused_ || !(dt > 0)) return;
    // Ageing comes before emission, so particles born in this step keep their full lifetime and
    // starting position.
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.remainingLifetime <= 0; }),
                     particles_.end());

    float remaining = dt;
    // Each pass covers the part of the step within one cycle. With duration 1, rate 10, time_
    // 0.875, nothing owed and dt 0.25, the first pass covers 0.125 s, emits 1 and owes 0.25. The
    // second covers the other 0.125 s, reaches 1.5, emits 1, owes 0.5 and leaves time_ at 0.125.
    for (int cycle = 0; emitting_ && cycle < kMaxCyclesPerStep; ++cycle) {
        float end = time_ + remaining;
        float inCycle = std::min(end, settings_.duration) - time_;
        // Shortening the duration can leave time_ beyond it, making inCycle negative; the floor at
        // 0 stops that from reducing what is owed.
        rateOwed_ += settings_.rateOverTime * std::max(0.0f, inCycle);
        int due = static_cast<int>(rateOwed_);
        // The fraction is carried over, so low rates still emit at short frame times.
        rateOwed_ -= static_cast<float>(due);
        Emit(due);
        // The limit is the cycle's end: a burst exactly at the duration fires before the wrap, and
        // a later one does not fire.
        FireBursts(std::min(end, settings_.duration));
        if (end < settings_.duration) {
            time_ = end;
            break;
        }
        remaining = end - settings_.duration;
        if (!settings_.loop) {
            time_ = settings_.duration;
            emitting_ = false;
            break;
        }
        // The next cycle's bursts at 0 fire in this step too.
        time_ = 0;
        burstFired_.assign(settings_.bursts.size(), false);
    }
    // A system that does not loop counts as playing until its last particle dies.
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    // Removing first keeps the system in the list once, so it is not simulated twice per frame.
    Forget(this);
    S().enabled.push_back(this);
    if (settings_.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Forget(this);
    Stop(ParticleStopBehavior::StopEmittingAndClear);
}

namespace Detail {
std::unique_ptr<ContextPart> MakeParticlePiece() { return std::make_unique<ParticleState>(); }
}  // namespace Detail

}  // namespace Engine
