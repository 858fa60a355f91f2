// The walk-mode character at the entrance of each garage that comes up, and the loads that leave
// it where it is.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "framework/entities/Entity.h"
#include "framework/entities/EntitiesExtensions.h"
#include "garage/CharacterInitSystem.h"
#include "garage/DataCharacter.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/GarageTestSupport.h"
#include "testing/SteppedLoop.h"

namespace {

using Boltwick::Garage::DataIsGarage;
using Boltwick::Garage::GarageSpawnedEvent;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;

// Sends garage spawn events into a started scene and checks where the character ends up. SetUp
// builds a walk-mode object and a character under a separate holder, and hands both to the system
// through its data objects. A spawn whose entity has an enter point must move the character under
// the walk mode, switch it on and turn both to the entrance. A spawn lacking the entity, the
// garage data or the enter point must change nothing.
class CharacterInitSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameworkTesting::StarterScene scene;
        scene.Build = [this](SceneObject&) {
            walk = SceneObject::Create("WalkMode");
            auto holder = SceneObject::Create("Holder");
            holder->transform()->SetPosition({9, 0, 9});
            // The holder stands at (9, 0, 9) and the local offset is (1, 0, 0), so the character
            // starts at world position (10, 0, 9). The second test recognises an untouched
            // character by exactly this parent and position.
            character = SceneObject::Create("Character", holder->transform());
            character->transform()->SetLocalPosition({1, 0, 0});
        };
        scene.Data = [this](Halcyra::Core& core) {
            core.Add<Boltwick::Garage::DataGarageMode>()->WalkModeObject = walk.Get();
            core.Add<Boltwick::Characters::DataCharacter>()->CharacterTransform = character->transform();
        };
        scene.Systems = [](Halcyra::Core& core) { core.Add<Boltwick::Characters::CharacterInitSystem>(); };
        GarageTesting::LoadScene(2, scene);
        loop.Step();
    }

    // A garage root entity whose enter point stands at the position, turned by yaw degrees.
    std::shared_ptr<Halcyra::Entities::IEntity> Garage(Vector3 position, float yaw, bool withEnter = true) {
        auto entity = Halcyra::EntitiesExtensions::GetNewEntity(this);
        auto data = std::make_shared<DataIsGarage>();
        // Without an entrance the entity still carries DataIsGarage, so the case differs from an
        // entity that is no garage at all.
        if (withEnter) {
            auto point = SceneObject::Create("EnterPoint");
            point->transform()->SetPosition(position);
            point->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
            data->EnterPoint = point->transform();
        }
        entity->Add(data);
        return entity;
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Ref<SceneObject> walk;
    Engine::Ref<SceneObject> character;
};

TEST_F(CharacterInitSystemTest, TheCharacterStandsAtEachGaragesEntranceInsideTheWalkMode) {
    // Two garages come up in one loaded scene, at (9, 0, -6) and then (20, 0, -6). The second pass
    // proves that a character already inside the walk mode is moved again.
    for (float yaw : {90.0f, 200.0f}) {
        SCOPED_TRACE(yaw);
        GarageTesting::Send(GarageSpawnedEvent{nullptr, Garage({yaw / 10, 0, -6}, yaw)});
        EXPECT_EQ(character->Parent(), walk.Get());
        EXPECT_TRUE(character->ActiveSelf());
        EXPECT_LT(Vector3::Distance(character->transform()->Position(), {yaw / 10, 0, -6}), 1e-4f);
        EXPECT_NEAR(character->transform()->EulerAngles().y, yaw, 1e-3f);
        EXPECT_NEAR(walk->transform()->EulerAngles().y, yaw, 1e-3f);
    }
}

TEST_F(CharacterInitSystemTest, AGarageWithoutAnEntranceOrAnEntityLeavesTheCharacter) {
    GarageTesting::Send(GarageSpawnedEvent{nullptr, Garage({}, 0, false)});
    // This default event has no entity, while the plain one below has an entity without garage
    // data.
    GarageTesting::Send(GarageSpawnedEvent{});
    auto plain = Halcyra::EntitiesExtensions::GetNewEntity(this);
    GarageTesting::Send(GarageSpawnedEvent{nullptr, plain});
    EXPECT_EQ(character->Parent()->Name(), "Holder");
    EXPECT_LT(Vector3::Distance(character->transform()->Position(), {10, 0, 9}), 1e-4f);
}

}  // namespace
