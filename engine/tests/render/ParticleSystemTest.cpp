#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "testing/SteppedLoop.h"

using namespace Engine;

namespace {

// Frames of 1/8 s keep every sum exact.
constexpr float kDt = 0.125f;

// A one-second, non-looping system with bursts at 0 and 0.75 s, particles living 0.5 s, no
// continuous rate, not playing on wake.
ParticleSystemSettings Bursty() {
    ParticleSystemSettings s;
    s.loop = false;
    s.duration = 1.0f;
    s.startLifetime = 0.5f;
    s.rateOverTime = 0;
    s.playOnAwake = false;
    s.bursts = {{0.0f, 3, 3}, {0.75f, 2, 2}};
    return s;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() {
        obj = SceneObject::Create("sparks");
        obj->transform()->SetPosition({0, 2, 0});
        ps = obj->AddComponent<ParticleSystem>(Bursty());
    }
    void Frames(int n) { loop.Frames(n, kDt); }
    Testing::SteppedLoop loop;
    Ref<SceneObject> obj;
    ParticleSystem* ps = nullptr;
};

}  // namespace

TEST_F(ParticleSystemTest, NonLoopingSystemDiesAfterItsDurationAndItsParticlesLifetime) {
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 3);  // the burst at 0
    Frames(4);                          // 0.625 s: the first burst is dead
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());  // still emitting
    Frames(1);                   // 0.75 s: the second burst
    EXPECT_EQ(ps->ParticleCount(), 2);
    Frames(2);  // 1.0 s: emission is over, its particles live on
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->IsPlaying());
    Frames(2);  // 1.25 s
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
}

TEST_F(ParticleSystemTest, LoopingSystemFiresItsBurstsEveryCycle) {
    ps->SetLoop(true);
    ps->SetStartLifetime(10);
    ps->Play();
    Frames(20);  // 2.5 s: the burst at 0 of three cycles, the one at 0.75 of two
    EXPECT_EQ(ps->ParticleCount(), 3 * 3 + 2 * 2);
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, RunsOnScaledTimeAndPauseFreezesIt) {
    ps->Play();
    Frames(1);
    Time::SetTimeScale(0);
    Frames(20);
    Time::SetTimeScale(1);
    ps->Pause();
    EXPECT_FALSE(ps->IsPlaying());
    Frames(20);
    ps->Play();  // resumes where it was
    Frames(3);
    EXPECT_EQ(ps->ParticleCount(), 3);  // the particles did not age meanwhile
    Frames(1);
    EXPECT_EQ(ps->ParticleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsParticlesLiveOutAndClearRemovesThem) {
    ps->Play();
    Frames(1);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    Frames(8);
    EXPECT_EQ(ps->ParticleCount(), 0);  // the burst at 0.75 s never came
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    Frames(1);
    ps->Clear();
    ps->Stop();
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, BurstsAndLiveParticlesCanBeReplaced) {
    ps->SetBursts({{0.0f, 14, 30}});
    ps->SetShapeRadius(2);
    ps->Play();
    Frames(1);
    EXPECT_GE(ps->ParticleCount(), 14);
    EXPECT_LE(ps->ParticleCount(), 30);
    for (auto& p : ps->GetParticles()) EXPECT_LE(Vector3::Distance(p.position, {0, 2, 0}), 2.0f + 1e-4f);

    auto particles = ps->GetParticles();
    for (auto& p : particles) {
        p.position = {0, 0, 0};
        p.velocity = {1, 0, 0};
    }
    particles.back().remainingLifetime = 0;  // written back dead: dropped
    ps->SetParticles(particles);
    EXPECT_EQ(ps->ParticleCount(), static_cast<int>(particles.size()) - 1);
    Frames(1);
    EXPECT_FLOAT_EQ(ps->GetParticles().front().position.x, kDt);

    ps->SetBurst(0, {0.2f, 1, 1});
    EXPECT_EQ(ps->GetBurst(0).time, 0.2f);
    EXPECT_EQ(ps->BurstCount(), 1);
}

TEST_F(ParticleSystemTest, OneStartColourReplacesARange) {
    ps->SetStartColor(ParticleColor{ParticleColor::Mode::TwoColors, Color::Red(), Color::Blue()});
    ps->SetStartColor(Color::Green());
    EXPECT_EQ(ps->StartColor().mode, ParticleColor::Mode::Color);
    ps->Play();
    Frames(1);
    for (auto& p : ps->GetParticles()) EXPECT_EQ(p.startColor, Color::Green());
}

TEST_F(ParticleSystemTest, DeactivatingTheObjectStopsAndClears) {
    ps->Play();
    Frames(1);
    obj->SetActive(false);
    EXPECT_FALSE(ps->IsAlive());
}
