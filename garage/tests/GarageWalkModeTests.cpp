// The walk mode as the game's scenes build it: the menu's walk-mode objects and wrappers, a garage
// scene loaded beside them with its interactable equipment and its director, the character put at
// the garage's entrance, the walking player announced at equipment, staff that never announce
// staff, and the mode buttons clicked as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "career/DirectorWrapper.h"
#include "career/model/DataIsEmployee.h"
#include "engine/core/Camera.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/EventSystem.h"
#include "framework/entities/SceneEntity.h"
#include "game/scenes/GarageCharacters.h"
#include "game/scenes/GarageWalkMode.h"
#include "game/scenes/SceneTable.h"
#include "garage/CharacterInitSystem.h"
#include "garage/ChangeGarageModeSystem.h"
#include "garage/DataInteraction.h"
#include "garage/EntityShare.h"
#include "garage/EquipmentWrapper.h"
#include "garage/InteractionSystem.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "garage/tests/InteractionFixture.h"

namespace {

using Boltwick::Game::GarageLayers::kInteraction;
using Boltwick::Game::GarageLayers::kWalkingPlayer;
using Boltwick::Garage::DataGarageMode;
using Boltwick::Garage::GarageMode;
using Engine::SceneObject;
using Engine::Vector3;

// Build indices. The test registers its own scripted scene under 2, after the game's scene table,
// while 6 is loaded as the game builds it. The server tests expect scene 6 for garage 1, with 7
// and 8 for garages 2 and 3.
constexpr int kMenu = 2;
constexpr int kGarage = 6;
constexpr float kStep = 0.02f;

// Each test starts with the menu in walk mode, one garage scene loaded beside it and the character
// already placed. Nothing here buys or shows garages: only the interaction, character and mode
// systems are added, so SetUp announces the garage itself. A failed ASSERT in SetUp keeps the test
// body from running, which is why the tests use root and player without null checks.
class GarageWalkModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Boltwick::Game::RegisterScenes();
        FrameworkTesting::StarterScene menu;
        menu.Build = [](SceneObject& starter) {
            Boltwick::Game::AddMenuWalkMode(starter);
            SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        };
        menu.Data = [](Halcyra::Core& core) { core.Add<Boltwick::Garage::DataInteraction>(); };
        // The journal is created inside this callback, so it exists only once the menu scene has
        // been loaded. It hears both the start and the stop event, and any stray announcement
        // therefore shows up as an extra line.
        menu.Systems = [this](Halcyra::Core& core) {
            core.Add<Boltwick::Garage::Systems::InteractionSystem>();
            core.Add<Boltwick::Characters::CharacterInitSystem>();
            core.Add<Boltwick::Garage::Systems::ChangeGarageModeSystem>();
            global = std::make_shared<GarageTesting::InteractionJournal>();
            Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<Boltwick::Garage::PreInteractEvent>(global);
            Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<Boltwick::Garage::PreInteractStopEvent>(global);
        };
        GarageTesting::LoadScene(kMenu, menu);
        // LoadScene only wakes the menu; this step starts it, before the garage scene is added.
        loop.Step(kStep);
        // Additive keeps the menu's objects and core alive beside the garage. The load is
        // asynchronous, so "Garage" is looked up only after two more steps.
        Engine::SceneManager::LoadSceneAsync(kGarage, Engine::LoadSceneMode::Additive);
        loop.Step(kStep);
        loop.Step(kStep);
        root = Engine::Find::ByName("Garage");
        ASSERT_NE(root, nullptr);
        // The event carries a shared entity while the scene hands out a raw component pointer;
        // EntityShare::Of bridges the two.
        rootEntity = Boltwick::Garage::EntityShare::Of(root->GetComponent<Framework::Entities::SceneEntity>());
        // Stands in for the purchase and show systems, with no catalogue garage (null), just the
        // entity whose points place the character. It has to follow the scene load, since the
        // entity comes from that scene.
        GarageTesting::Send(Boltwick::Garage::GarageSpawnedEvent{nullptr, rootEntity});
        player = Engine::Find::ByName("Player");
        ASSERT_NE(player, nullptr);
    }

    SceneObject* Child(const std::string& path) const { return Engine::PointerInput::FindByPath(path); }

    // Null while the player is at no equipment; the walking test relies on that after stepping
    // away.
    std::shared_ptr<Halcyra::Entities::IEntity> Current() const {
        return Halcyra::Core::Get<Boltwick::Garage::DataInteraction>()->CurrentObj.Get();
    }

    // Moves the player in fixed steps of at most 0.25 m to the point.
    void WalkTo(Vector3 target) {
        // Small steps keep the player from jumping over a trigger between two frames. A step
        // longer than 0.25 is cut to that length and a shorter remainder is taken whole, so 4 m
        // takes 16 moves.
        Engine::Transform* t = player->transform();
        while (Vector3::Distance(t->Position(), target) > 1e-4f) {
            Vector3 step = target - t->Position();
            if (step.Magnitude() > 0.25f) step = step.Normalized() * 0.25f;
            t->SetPosition(t->Position() + step);
            loop.Step(kStep);
        }
        // Runs even when the player already stands at the target, so a call advances the loop by
        // at least one step.
        loop.Step(kStep);
    }

    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<GarageTesting::InteractionJournal> global;
    SceneObject* root = nullptr;
    std::shared_ptr<Halcyra::Entities::IEntity> rootEntity;
    SceneObject* player = nullptr;
};

TEST_F(GarageWalkModeTest, TheMenuWalksAndTheCharacterStandsAtTheGaragesEntrance) {
    const auto* mode = Halcyra::Core::Get<DataGarageMode>();
    ASSERT_NE(mode->WalkModeObject.Get(), nullptr);
    EXPECT_EQ(mode->WalkModeObject->Name(), "WalkMode");
    EXPECT_EQ(mode->MenuCamera->Name(), "MenuCamera");
    EXPECT_TRUE(mode->WalkModeObject->ActiveSelf());
    EXPECT_FALSE(mode->MenuCamera->ActiveSelf());
    EXPECT_EQ(player->Parent(), mode->WalkModeObject.Get());
    Engine::Transform* enter = rootEntity->Get<Boltwick::Garage::DataIsGarage>()->EnterPoint.Get();
    // Positions are compared by distance with a small tolerance, since exact float equality could
    // fail on rounding.
    EXPECT_LT(Vector3::Distance(player->transform()->Position(), enter->Position()), 1e-4f);
    EXPECT_EQ(player->Layer(), kWalkingPlayer);
    // With the menu camera switched off, the main camera has to be the walking character's own.
    EXPECT_EQ(Engine::Camera::Main()->gameObject()->Name(), "Eye");
}

TEST_F(GarageWalkModeTest, EveryEquipmentObjectIsInteractableOnTheInteractionLayer) {
    int objects = 0;
    for (const char* kind : {"Lifter", "Workbrench", "Computers", "Cameras"})
        for (int level = 1; level <= 3; ++level) {
            SceneObject* item = Child("Garage/Equipment/" + std::string(kind) + std::to_string(level));
            ASSERT_NE(item, nullptr) << kind << level;
            auto* wrapper = item->GetComponent<Boltwick::Garage::EntityWrappers::EquipmentWrapper>();
            ASSERT_NE(wrapper, nullptr);
            Engine::Collider* trigger = wrapper->dataInteractable->Collider.Get();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->IsTrigger());
            EXPECT_EQ(item->Layer(), kInteraction);
            ++objects;
        }
    EXPECT_EQ(objects, 12);
    // The interaction layer must ignore all 32 layers, itself included, except the walking
    // player's. This is what keeps equipment and staff triggers from announcing each other.
    for (int layer = 0; layer < 32; ++layer)
        EXPECT_EQ(Engine::Physics::GetIgnoreLayerCollision(kInteraction, layer), layer != kWalkingPlayer) << layer;
}

TEST_F(GarageWalkModeTest, TheWalkingPlayerIsAnnouncedAtAnEquipmentObjectOnceItIsSwitchedOn) {
    SceneObject* lifter = Child("Garage/Equipment/Lifter1");
    // Switched on and stepped before the walk, so its trigger is already in place when the player
    // arrives.
    lifter->SetActive(true);
    loop.Step(kStep);
    const Vector3 at = lifter->transform()->Position();
    // Goes first to a point 4 m in front, so that the approach crosses the trigger's edge from
    // outside.
    WalkTo(at + Vector3{0, 0, -4});
    WalkTo(at);
    // Compares the whole journal: a second enter, or any stop on the way in, would fail it.
    EXPECT_EQ(global->lines, std::vector<std::string>{"enter Lifter1"});
    EXPECT_EQ(Current().get(), lifter->GetComponent<Framework::Entities::SceneEntity>());
    WalkTo(at + Vector3{0, 0, -4});
    EXPECT_EQ(Current(), nullptr);
}

TEST_F(GarageWalkModeTest, TheDirectorStandsAtTheCharacterPointAndStaffNeverAnnounceStaff) {
    auto* director = Engine::Find::FirstOfType<Boltwick::Career::EntityWrappers::DirectorWrapper>();
    ASSERT_NE(director, nullptr);
    Engine::Transform* point = rootEntity->Get<Boltwick::Garage::DataIsGarage>()->KestroTransform.Get();
    EXPECT_LT(Vector3::Distance(director->transform()->Position(), point->Position()), 1e-4f);
    auto* entity = director->gameObject()->GetComponent<Framework::Entities::SceneEntity>();
    EXPECT_NE(entity->Get<Boltwick::Career::DataIsEmployee>(), nullptr);
    EXPECT_EQ(director->navMeshAgent->StoppingDistance(), 0);

    // An employee, given a body so that its trigger could meet the director's, passes the
    // director: on the interaction layer nothing is announced; on the player's layer it would be.
    Boltwick::Game::GarageCharacters::RegisterTemplates();
    // The second pass is the control. It takes the same path on the player's layer and must
    // announce something, which proves that the silence of the first pass comes from the layer and
    // not from a path that misses the director.
    for (int layer : {kInteraction, kWalkingPlayer}) {
        SCOPED_TRACE(layer);
        // Drops whatever the setup or the previous pass left behind, including lines caused by
        // destroying the last employee.
        global->lines.clear();
        Engine::Ref<SceneObject> employee = Engine::Instantiate(Engine::Templates::Get("EmployerBimon"));
        employee->SetLayer(layer);
        employee->transform()->SetPosition(point->Position() + Vector3{-3, 0, 0});
        employee->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        loop.Step(kStep);
        // 24 moves of 0.25 m cover 6 m: from 3 m before the director, over its point at the
        // twelfth move, to 3 m beyond.
        for (int i = 0; i < 24; ++i) {
            employee->transform()->SetPosition(employee->transform()->Position() + Vector3{0.25f, 0, 0});
            loop.Step(kStep);
        }
        EXPECT_EQ(global->lines.empty(), layer == kInteraction);
        // Removed and stepped before the next pass, so the two employees never stand in the scene
        // together.
        Engine::Object::Destroy(employee.Get());
        loop.Step(kStep);
    }
}

// Each click switches off the object that holds the clicked button, so the way back goes through
// the other object's button. The mode data is fetched once and read again after each click, as the
// switch changes it in place.
TEST_F(GarageWalkModeTest, TheModeButtonsSwitchBetweenWalkingAndTheMenu) {
    loop.Step(kStep);
    const auto* mode = Halcyra::Core::Get<DataGarageMode>();
    std::string reason;
    ASSERT_TRUE(Engine::PointerInput::ClickPath("WalkMode/WalkModeUI/MenuButton", &reason)) << reason;
    EXPECT_EQ(mode->GarageMode, GarageMode::Menu);
    EXPECT_FALSE(mode->WalkModeObject->ActiveSelf());
    EXPECT_TRUE(mode->MenuCamera->ActiveSelf());
    loop.Step(kStep);
    ASSERT_TRUE(Engine::PointerInput::ClickPath("MenuCamera/MenuModeUI/WalkButton", &reason)) << reason;
    EXPECT_EQ(mode->GarageMode, GarageMode::Walk);
    EXPECT_TRUE(mode->WalkModeObject->ActiveSelf());
}

}  // namespace
