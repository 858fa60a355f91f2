/*
 * Spawns effects through the static front end and checks their placement, their return to the pool
 * and which factory serves the call; a last test covers a colour behaviour driven by entity
 * events. The fixture builds three templates, one timed, one a short particle burst and one
 * looping, and lists them in a factory that a test hands to LoadScene before spawning. An effect
 * that finishes parks itself in the pool, and a later spawn may hand out the same copy, so what a
 * run leaves behind must be reset.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "framework/core/Core.h"
#include "framework/entities/SceneEntity.h"
#include "framework/factories/ColorBehaviours.h"
#include "framework/factories/Effects.h"
#include "framework/factories/FactoryFX.h"
#include "framework/tests/factories/SceneFixture.h"

namespace {

using Engine::Vector3;
using Framework::FX::EffectBase;
using Framework::FX::ParticlesBaseFX;
using Framework::FX::TemporaryFX;
using Halcyra::Core;
using Halcyra::FactoryFX;
using Halcyra::Enums::EffectsId;
using Halcyra::Extensions::FactoryFXExtenstion;

// Compares by distance, because positions and scales that pass through a parent's transform can
// pick up rounding errors.
bool Near(Vector3 a, Vector3 b) { return (a - b).Magnitude() < 1e-4f; }

// Builds templates and factory but loads no scene, so a test chooses whether the factory is part
// of it.
class FactoryFXTest : public FrameworkTesting::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        temporary = NewTemplate("Temporary", [](Engine::SceneObject& root) {
            root.AddComponent<TemporaryFX>()->lifetime = 0.5f;
        });
        // A burst that ends by itself: 0.2 s of emission plus particles that live 0.2 s leave
        // nothing after about 0.4 s.
        particles = NewTemplate("Particles", [](Engine::SceneObject& root) {
            Engine::ParticleSystemSettings settings;
            settings.loop = false;
            settings.duration = 0.2f;
            settings.startLifetime = 0.2f;
            // With play on awake off, the system runs only once something plays it, so the burst
            // test depends on the spawn doing so.
            settings.playOnAwake = false;
            auto* system = root.AddComponent<Engine::ParticleSystem>(settings);
            // The effect watches the systems in this list, which is filled by hand here.
            root.AddComponent<ParticlesBaseFX>()->_particleSystems = {system};
        });
        // Leaves loop at the default of the settings, and the tests rely on that default being a
        // looping system.
        looping = NewTemplate("Looping", [](Engine::SceneObject& root) {
            Engine::ParticleSystemSettings settings;
            settings.playOnAwake = false;
            auto* system = root.AddComponent<Engine::ParticleSystem>(settings);
            root.AddComponent<ParticlesBaseFX>()->_particleSystems = {system};
        });
        factory = NewAsset<FactoryFX>();
        // The nodes point at components on the templates, so the templates have to exist before
        // this assignment.
        factory->Nodes = {{"", EffectsId::ButtonHighlight, temporary->GetComponent<EffectBase>(), 1},
                          {"", EffectsId::JoystickHighlight, particles->GetComponent<EffectBase>(), 1},
                          {"", EffectsId::WorldObjectHiglight, looping->GetComponent<EffectBase>(), 1}};
    }
    // Parked means inactive and hanging under the pool object. The null check comes before the
    // name is read, since an effect spawned without a parent has none.
    static bool Parked(EffectBase* effect) {
        return !effect->gameObject()->ActiveSelf() && effect->transform()->Parent() != nullptr &&
               effect->transform()->Parent()->gameObject()->Name() == "EffectsPool";
    }

    Engine::SceneObject* temporary = nullptr;
    Engine::SceneObject* particles = nullptr;
    Engine::SceneObject* looping = nullptr;
    std::shared_ptr<FactoryFX> factory;
};

TEST_F(FactoryFXTest, SpawnPlacesTheEffectAndItTakesOnTheParentsScale) {
    LoadScene({factory});
    auto parent = Engine::SceneObject::Create("Button");
    parent->transform()->SetPosition({1, 1, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    struct Row {
        const char* what;
        // Null stands for the scene root, where local and world scale are the same.
        Engine::Transform* parent;
        Vector3 worldPosition;
        Vector3 worldScale;
    } rows[] = {
        {"under a parent scaled by 2", parent->transform(), {1, 1, 0}, {2, 2, 2}},  // local 1, world 2
        {"without a parent", nullptr, {0, 0, 0}, {1, 1, 1}},                       // origin, scene root
    };
    for (const Row& row : rows) {
        EffectBase* effect = FactoryFXExtenstion::Spawn(this, EffectsId::ButtonHighlight, row.parent);
        // Stops the test on null, because the lines below go through the pointer.
        ASSERT_NE(effect, nullptr) << row.what;
        EXPECT_EQ(effect->transform()->Parent(), row.parent) << row.what;
        // The local scale stays 1 in both rows; the world scale of 2 comes from the parent alone,
        // as 1 * 2.
        EXPECT_TRUE(Near(effect->transform()->LocalScale(), {1, 1, 1})) << row.what;
        EXPECT_TRUE(Near(effect->transform()->LossyScale(), row.worldScale)) << row.what;
        EXPECT_TRUE(Near(effect->transform()->Position(), row.worldPosition)) << row.what;
        // Returned at once, so the second row may receive the copy that just hung under the scaled
        // parent and has to come out at the root with scale 1.
        factory->ReturnInstance(effect);
    }
}

// One effect of each kind is spawned in the same frame, and the limits on frames below leave more
// time than each finite one needs.
TEST_F(FactoryFXTest, EachKindReturnsItselfOnceFinishedUnlessLooped) {
    LoadScene({factory});
    EffectBase* timed = FactoryFXExtenstion::Spawn(this, EffectsId::ButtonHighlight, Vector3::Zero());
    EffectBase* burst = FactoryFXExtenstion::Spawn(this, EffectsId::JoystickHighlight, Vector3::Zero());
    EffectBase* endless = FactoryFXExtenstion::Spawn(this, EffectsId::WorldObjectHiglight, Vector3::Zero());
    ASSERT_TRUE(timed && burst && endless);
    // The temporary effect is marked played by Play, so its lifetime runs out and it comes back.
    EXPECT_TRUE(loop.RunUntil([&] { return Parked(timed); }, 60));
    EXPECT_TRUE(loop.RunUntil([&] { return Parked(burst); }, 120));
    // Well past the time in which the other two came back, so a looping effect that would end has
    // had its chance.
    loop.Frames(120);
    EXPECT_FALSE(Parked(endless));
    EXPECT_TRUE(endless->GetComponent<ParticlesBaseFX>()->isLooped);
}

TEST_F(FactoryFXTest, ATemporaryEffectCountsItsLifetimeFromEachPlay) {
    LoadScene({factory});
    EffectBase* first = FactoryFXExtenstion::Spawn(this, EffectsId::ButtonHighlight, Vector3::Zero());
    // The first run has to finish, or the next spawn could not hand out this copy.
    ASSERT_TRUE(loop.RunUntil([&] { return Parked(first); }, 60));
    // The same copy again: its clock starts from 0, not from where the last run left it.
    EffectBase* again = FactoryFXExtenstion::Spawn(this, EffectsId::ButtonHighlight, Vector3::Zero());
    // The check on the clock means something only if it is the same object, hence the assert.
    ASSERT_EQ(again, first);
    // Fifteen frames are shorter than the 0.5 s lifetime. With the old clock kept, the effect
    // would already be past its lifetime and would be parked by now.
    loop.Frames(15);
    EXPECT_FALSE(Parked(again));
    EXPECT_TRUE(loop.RunUntil([&] { return Parked(again); }, 30));
}

TEST_F(FactoryFXTest, ReturnInstanceParksAPlayingEffectWithoutStoppingIt) {
    LoadScene({factory});
    // The looping effect is used because it would not come back unaided, so finding it parked is
    // due to the call.
    EffectBase* effect = FactoryFXExtenstion::Spawn(this, EffectsId::WorldObjectHiglight, Vector3::Zero());
    loop.Step();
    factory->ReturnInstance(effect);
    EXPECT_TRUE(Parked(effect));
    // Through its poolable base it goes back too.
    EffectBase* other = FactoryFXExtenstion::Spawn(this, EffectsId::JoystickHighlight, Vector3::Zero());
    // Calls through the interface, as code that knows only poolables would.
    static_cast<Halcyra::IPoolable*>(other)->ReturnToPool();
    EXPECT_TRUE(Parked(other));
}

TEST_F(FactoryFXTest, TheFrontEndKeepsTheFactoryUntilTheNextSceneLoad) {
    LoadScene({factory});
    // The first spawn makes the front end look up the factory and keep it.
    ASSERT_NE(FactoryFXExtenstion::Spawn(this, EffectsId::ButtonHighlight, Vector3::Zero()), nullptr);
    // A newer Core without the factory, and no scene load: the cached factory still serves.
    auto bare = Core::Create();
    EXPECT_NE(FactoryFXExtenstion::Spawn(this, EffectsId::ButtonHighlight, Vector3::Zero()), nullptr);
    // Loading a scene without the factory drops the kept one, so the spawn finds nothing and
    // returns null instead of using the old scene's factory.
    LoadScene({}, 1);
    EXPECT_EQ(FactoryFXExtenstion::Spawn(this, EffectsId::ButtonHighlight, Vector3::Zero()), nullptr);
}

// The behaviour finds its renderer through the data component on the same entity and reacts to
// events sent to that entity.
TEST_F(FactoryFXTest, AnActiveRendererColourBehaviourRecoloursUntilDeactivated) {
    LoadScene({});
    auto car = Engine::SceneObject::Create("Car");
    auto* renderer = car->AddComponent<Engine::MeshRenderer>();
    // This local keeps the material owned for the whole test; the renderer is handed a plain
    // pointer.
    auto material = Engine::Material::Create("Paint");
    renderer->SetSharedMaterial(material.get());
    auto* entity = car->AddComponent<Framework::Entities::SceneEntity>();
    auto data = std::make_shared<Components::DataRenderer>();
    data->Value = renderer;
    entity->Add<Components::DataRenderer>(data);
    // The test keeps its own pointer so that it can deactivate the behaviour after the entity has
    // been given it.
    auto behaviour = std::make_shared<Coloring::RendererColorBehaviour>();
    entity->Add(behaviour);

    const Engine::Color red(1, 0, 0, 1);
    // No frame is stepped before the check, so the colour has to change while the event is being
    // sent.
    entity->SendEvent(Coloring::ChangeColorEvent{red});
    EXPECT_EQ(renderer->GetMaterial()->MainColor(), red);
    behaviour->Deactivate();
    // Blue is sent after deactivation, so a renderer that still reads red ignored the event.
    entity->SendEvent(Coloring::ChangeColorEvent{Engine::Color(0, 0, 1, 1)});
    EXPECT_EQ(renderer->GetMaterial()->MainColor(), red);
}

}  // namespace
