// The garage's preview car: which owned car it shows and how next and previous step through
// them, the model spawned on the preview point under the choosing lock (loader delays, failures
// and late arrivals), the orbit camera per menu state and by drag, and the touch turn's clamp.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/camera/OrbitCamera.h"
#include "engine/core/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AssetLoader.h"
#include "engine/render/Assets.h"
#include "engine/ui/Input.h"
#include "framework/entities/EntitiesExtensions.h"
#include "framework/entities/SceneEntity.h"
#include "framework/factories/FactorySpawnLoadable.h"
#include "garage/PreviewCarCameraAllowDragSystem.h"
#include "garage/PreviewCarCameraDragSystem.h"
#include "garage/PreviewCarEvents.h"
#include "garage/PreviewCarInitSystem.h"
#include "garage/PreviewCarSystem.h"
#include "garage/PreviewCarVisualizeSystem.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageData.h"
#include "garage/model/GarageSceneData.h"
#include "garage/model/ScriptableCar.h"
#include "garage/tests/GarageTestSupport.h"
#include "shell/CameraDragEvents.h"
#include "shell/LocalStorage.h"
#include "shell/MenuState.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using namespace Boltwick::Garage;
using namespace GarageTesting;
using Boltwick::Menu::MenuStates;
using Boltwick::Menu::SetMenuStateEvent;
using Boltwick::Save::LocalStorage;
using Engine::SceneObject;
using Engine::Vector3;
using Halcyra::Enums::ObjectsId;

// Degrees round the up axis of a point about the origin, from +Z towards +X.
float Yaw(Vector3 p) {
    // Taking x before z puts the zero on +Z: (0, 1, 5) gives 0 and (5, 1, 0) gives 90. Height
    // plays no part. The result jumps at 180, so differences are meaningful just for points that
    // stay away from -Z.
    return std::atan2(p.x, p.z) * 180.0f / 3.14159265f;
}

std::shared_ptr<ScriptableCar> Car(CarId id, ObjectsId templateId) {
    auto car = std::make_shared<ScriptableCar>();
    car->id = id;
    car->templateId = templateId;
    return car;
}

// The menu's preview systems in their order over three owned cars A, B, C under keys 1, 2, 3 (or
// none), with a spawn factory whose Pavo loads, Zenith fails to load and Ridge it lacks.
class PreviewCar : public ::testing::Test {
protected:
    // The kept choice, the templates and the loader's settings are shared by the whole process, so
    // they are set before a scene starts. Zenith is registered and listed in the factory but told
    // to fail, while Ridge is missing from the factory, which gives two different ways of having
    // no model.
    void SetUp() override {
        LocalStorage::ChoosedCarInfo() = {};
        Engine::Templates::Register("PreviewPavo", [](SceneObject& root) {
            root.AddComponent<Framework::Entities::SceneEntity>();
            root.AddComponent<Engine::Rigidbody>();
        });
        Engine::Templates::Register("PreviewZenith",
                                    [](SceneObject& root) { root.AddComponent<Engine::Rigidbody>(); });
        factory = std::make_shared<Halcyra::FactorySpawnLoadable>();
        Engine::Assets::Add(factory);
        factory->Nodes = {{"", ObjectsId::Pavo, {"PreviewPavo"}}, {"", ObjectsId::Zenith, {"PreviewZenith"}}};
        Engine::AssetLoader::SetFailure("PreviewZenith", true);
    }
    // Undoes what would outlive the test: a forced failure, a load delay, a held mouse button and
    // the kept choice. A button left down, for instance, would make the next test start in the
    // middle of a touch turn.
    void TearDown() override {
        Engine::AssetLoader::SetFailure("PreviewZenith", false);
        Engine::AssetLoader::SetDelay("PreviewPavo", 0);
        Engine::Input::SetMouseButton(0, false);
        LocalStorage::ChoosedCarInfo() = {};
    }

    // Builds the scene objects, the data and the systems, then runs one frame. The garage is not
    // announced here, so no model can appear before a test calls SpawnGarage. Delays that should
    // apply to the first model have to be set before that call.
    void Start(bool owned = true) {
        FrameworkTesting::StarterScene scene;
        scene.ModuleList = Halcyra::Starters::Starter::Modules{factory};
        scene.Build = [this](SceneObject&) {
            auto cameraObject = SceneObject::Create("MainCamera");
            cameraObject->transform()->SetPosition({5, 1, 0});
            mainCamera = cameraObject->AddComponent<Engine::Camera>();
            mainCamera->SetMain(true);
            orbit = SceneObject::Create("FreeLook")->AddComponent<Engine::OrbitCamera>();
            previewPoint = SceneObject::Create("CarPreviewPoint")->transform();
        };
        scene.Data = [this, owned](Halcyra::Core& core) {
            cars = core.Add<DataCars>();
            if (owned) {
                cars->Owned.Add(1, a);
                cars->Owned.Add(2, b);
                cars->Owned.Add(3, c);
            }
            car = core.Add<DataCar>();
            preview = core.Add<DataCarPreview>();
        };
        // The recording listener comes after the five preview systems. Tests compare what it heard
        // with the state those systems left behind, so both are read once Send has returned.
        scene.Systems = [this](Halcyra::Core& core) {
            core.Add<Systems::PreviewCarInitSystem>();
            core.Add<Systems::PreviewCarSystem>();
            core.Add<Systems::PreviewCarCameraAllowDragSystem>();
            core.Add<Systems::PreviewCarCameraDragSystem>();
            core.Add<Systems::PreviewCarVisualizeSystem>();
            heard = core.Add<Listener<PreviewCarEvent, CarSpawnedEvent>>();
            heard->On<PreviewCarEvent>(
                [this](const PreviewCarEvent& e) { previews.push_back(e.InstanceId); });
            heard->On<CarSpawnedEvent>([this](const CarSpawnedEvent& e) { spawned.push_back(e); });
        };
        ASSERT_NE(LoadScene(2, scene), nullptr);
        loop.Step();
    }

    // The garage scene's root as GarageShowSystem announces it.
    void SpawnGarage(bool withPoint = true) {
        auto entity = Halcyra::EntitiesExtensions::GetNewEntity(this);
        auto garage = std::make_shared<DataIsGarage>();
        if (withPoint) garage->CarPreviewPoint = previewPoint;
        entity->Add(garage);
        auto cameras = std::make_shared<DataGarageCameras>();
        cameras->FreeLookCamera = orbit.Get();
        entity->Add(cameras);
        // The entity gets its parts before the event goes out, because the systems read them while
        // Send runs. Parts added afterwards would be missed.
        Send(GarageSpawnedEvent{nullptr, entity});
    }
    // The data stores the permission to choose, so the lock is its opposite. Reading it through
    // this helper keeps the tests from mixing up the two senses.
    bool Locked() const { return !car->IsAllowToChoose.Value(); }
    // Steps until the lock is off; false after the frames.
    bool UntilUnlocked(int frames = 600) {
        return loop.RunUntil([this] { return !Locked(); }, frames);
    }

    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
    std::shared_ptr<Halcyra::FactorySpawnLoadable> factory;
    // The car id and the template are independent of each other. What matters here is the
    // template: a has a model that loads, b one whose load fails and c one the factory does not
    // know.
    std::shared_ptr<ScriptableCar> a = Car(CarId::RookR8, ObjectsId::Pavo);
    std::shared_ptr<ScriptableCar> b = Car(CarId::Stellan, ObjectsId::Zenith);
    std::shared_ptr<ScriptableCar> c = Car(CarId::Busik, ObjectsId::Ridge);
    std::shared_ptr<DataCars> cars;
    std::shared_ptr<DataCar> car;
    std::shared_ptr<DataCarPreview> preview;
    std::shared_ptr<Listener<PreviewCarEvent, CarSpawnedEvent>> heard;
    std::vector<int> previews;
    std::vector<CarSpawnedEvent> spawned;
    Engine::Ref<Engine::Camera> mainCamera;
    Engine::Ref<Engine::OrbitCamera> orbit;
    Engine::Ref<Engine::Transform> previewPoint;
};

struct StepCase {
    const char* name;
    bool owned;
    int from;
    bool next;
    int previewed;
};

void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.name;
}

class PreviewCarSteps : public PreviewCar, public ::testing::WithParamInterface<StepCase> {};

// Waking has already put instance 1 on show, so the starting id is written over it before the
// step. Exactly one preview must have been heard, and the shown id must have followed by the time
// Send returns.
TEST_P(PreviewCarSteps, StepThroughTheOwnedKeysWithWrapAround) {
    const StepCase& s = GetParam();
    Start(s.owned);
    car->InstanceId = s.from;
    if (s.next)
        Send(ChooseNextCarEvent{});
    else
        Send(ChoosePreviousCarEvent{});
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0], s.previewed);
    EXPECT_EQ(car->InstanceId, s.previewed);
}

// Over the keys 1, 2, 3, next from 3 gives 1 and previous from 1 gives 3. From 9, which is not
// owned, next enters at the first key and previous at the last. With nothing owned the step still
// sends a preview, with the id 0.
INSTANTIATE_TEST_SUITE_P(PreviewCar, PreviewCarSteps,
                         ::testing::Values(StepCase{"NextFromTheMiddle", true, 2, true, 3},
                                           StepCase{"NextFromTheLastWrapsToTheFirst", true, 3, true, 1},
                                           StepCase{"PreviousFromTheFirstWrapsToTheLast", true, 1, false, 3},
                                           StepCase{"NextFromAnIdNotOwnedGivesTheFirst", true, 9, true, 1},
                                           StepCase{"PreviousFromAnIdNotOwnedGivesTheLast", true, 9, false,
                                                    3},
                                           StepCase{"NextWithNothingOwnedGivesZero", false, 0, true, 0},
                                           StepCase{"PreviousWithNothingOwnedGivesZero", false, 0, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewCar, WakingTakesTheKeptChoiceElseTheFirstOwnedCarWhichIsThenKept) {
    Start();
    EXPECT_EQ(car->InstanceId, 1);
    EXPECT_EQ(car->Car.Value(), a);
    EXPECT_EQ(LocalStorage::ChoosedCarInfo().InstanceId, 1);
    EXPECT_EQ(LocalStorage::ChoosedCarInfo().Car, a);

    // Changing the kept choice does nothing by itself. The list event makes the system read it
    // again, and car 3 then takes the place of the first car shown at waking.
    LocalStorage::ChoosedCarInfo().InstanceId = 3;
    LocalStorage::ChoosedCarInfo().Car = c;
    Send(CarsListUpdatedEvent{});
    EXPECT_EQ(car->InstanceId, 3);
    EXPECT_EQ(car->Car.Value(), c);
}

TEST_F(PreviewCar, WithNothingOwnedThereIsNoCarAndNothingIsKept) {
    Start(false);
    EXPECT_EQ(car->InstanceId, 0);
    EXPECT_EQ(car->Car.Value(), nullptr);
    EXPECT_EQ(LocalStorage::ChoosedCarInfo().Car, nullptr);
}

// The first and last flags go by the place of the previewed id in Owned. The middle key sets
// neither. Id 9 sets neither as well, although the car shown for it is the first one, so the flags
// cannot be worked out from the car.
TEST_F(PreviewCar, APreviewSetsTheCarAndWhereItStands) {
    Start();
    Send(PreviewCarEvent{2});
    EXPECT_EQ(car->Car.Value(), b);
    EXPECT_FALSE(cars->IsFirstCar);
    EXPECT_FALSE(cars->IsLastCar);
    Send(PreviewCarEvent{1});
    EXPECT_TRUE(cars->IsFirstCar);
    EXPECT_FALSE(cars->IsLastCar);
    Send(PreviewCarEvent{3});
    EXPECT_FALSE(cars->IsFirstCar);
    EXPECT_TRUE(cars->IsLastCar);
    // An id that is not owned is kept as given, with the first owned car.
    Send(PreviewCarEvent{9});
    EXPECT_EQ(car->InstanceId, 9);
    EXPECT_EQ(car->Car.Value(), a);
    EXPECT_FALSE(cars->IsFirstCar);
    EXPECT_FALSE(cars->IsLastCar);
}

// Among three cars the id 9 was neither first nor last, but with an empty list it counts as last.
// A reader of IsLastCar therefore cannot conclude that there is a car.
TEST_F(PreviewCar, APreviewOfAnIdNotOwnedWithNothingOwnedIsTheLastOfNone) {
    Start(false);
    Send(PreviewCarEvent{9});
    EXPECT_EQ(car->InstanceId, 9);
    EXPECT_EQ(car->Car.Value(), nullptr);
    EXPECT_FALSE(cars->IsFirstCar);
    EXPECT_TRUE(cars->IsLastCar);
}

TEST_F(PreviewCar, TheGarageHandsOverItsOrbitCameraAndAnEntityWithoutCamerasChangesNothing) {
    Start();
    // Two incomplete announcements come first: one with no entity at all and one whose entity has
    // no cameras. Both must be tolerated and leave the preview camera unset.
    Send(GarageSpawnedEvent{});
    Send(GarageSpawnedEvent{nullptr, Halcyra::EntitiesExtensions::GetNewEntity(this)});
    EXPECT_FALSE(preview->CarPreviewCamera.IsAlive());
    SpawnGarage();
    EXPECT_EQ(preview->CarPreviewCamera.Get(), orbit.Get());
}

// The lock must not be held here. No model will arrive that could release it, so a lock taken
// before the check for the point would keep the player from choosing.
TEST_F(PreviewCar, WithoutAPreviewPointNothingIsSpawned) {
    Start();
    SpawnGarage(false);
    Send(PreviewCarEvent{1});
    loop.Frames(5);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(spawned.empty());
    EXPECT_FALSE(preview->CarObj.IsAlive());
}

// The lock is taken inside the call that announces the garage, half a second before the model is
// there, and it outlasts the arrival. The spawn event must carry the same entity and object that
// the preview data holds, since listeners may use either.
TEST_F(PreviewCar, TheGarageShowsTheChosenCarUnderTheLockUntilShortlyAfterItArrives) {
    Engine::AssetLoader::SetDelay("PreviewPavo", 0.5f);
    Start();
    SpawnGarage();
    EXPECT_TRUE(Locked());
    ASSERT_TRUE(loop.RunUntil([this] { return !spawned.empty(); }, 120));
    EXPECT_TRUE(Locked());
    ASSERT_TRUE(preview->CarObj.IsAlive());
    EXPECT_EQ(preview->CarObj->transform()->Parent(), previewPoint.Get());
    ASSERT_NE(preview->Entity, nullptr);
    EXPECT_EQ(spawned[0].Entity, preview->Entity);
    EXPECT_EQ(spawned[0].SceneObject.Get(), preview->CarObj.Get());
    // Unlocked 0.15 s later, not at once.
    loop.Frames(3);
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(UntilUnlocked(30));
}

TEST_F(PreviewCar, ACarWithoutATemplateOrWhoseLoadFailsUnlocksAtOnceAndShowsNothing) {
    struct Case {
        const char* name;
        int id;
        // Frames to run before checking. With 0 the lock has to be free as soon as Send returns,
        // because no load is started. A failing load reports back later and gets 3 frames.
        int frames;
    };
    Start();
    // The garage's own model is awaited first, so a car is standing there when the first case
    // runs. Finding none afterwards shows that the old model is released even when the new one
    // cannot be shown.
    SpawnGarage();
    ASSERT_TRUE(UntilUnlocked());
    spawned.clear();
    for (const Case& k : {Case{"the factory lacks the template", 3, 0}, Case{"not owned at all", 0, 0},
                          Case{"the load fails", 2, 3}}) {
        SCOPED_TRACE(k.name);
        Send(PreviewCarEvent{k.id});
        if (k.frames > 0) loop.Frames(k.frames);
        EXPECT_FALSE(Locked());
        EXPECT_FALSE(preview->CarObj.IsAlive());
        EXPECT_TRUE(spawned.empty());
    }
}

TEST_F(PreviewCar, ASecondQuickRequestReleasesTheFirstModelAndSpawnsNothingWhileLocked) {
    Start();
    SpawnGarage();
    ASSERT_TRUE(UntilUnlocked());
    // The delay opens a window in which a second request meets a running load. The expected count
    // of 2 is made up of the model from the garage's announcement and one for the two requests
    // together.
    Engine::AssetLoader::SetDelay("PreviewPavo", 0.3f);
    // While a load runs the second request finds nothing to release and spawns nothing.
    Send(PreviewCarEvent{1});
    EXPECT_FALSE(preview->CarObj.IsAlive());
    Send(PreviewCarEvent{1});
    ASSERT_TRUE(loop.RunUntil([this] { return spawned.size() == 2; }, 120));
    // Inside the 0.15 s after the arrival the next request takes the model away and spawns nothing;
    // the lock then stays on, as nothing is there to unlock it.
    Send(PreviewCarEvent{1});
    EXPECT_FALSE(preview->CarObj.IsAlive());
    // Sixty frames are far longer than both the load delay and the short wait after an arrival, so
    // a model still on its way would have shown up by then.
    loop.Frames(60);
    EXPECT_EQ(spawned.size(), 2u);
    EXPECT_TRUE(Locked());
    // The next garage spawn forces the lock open and shows the car again.
    Engine::AssetLoader::SetDelay("PreviewPavo", 0);
    SpawnGarage();
    EXPECT_TRUE(loop.RunUntil([this] { return spawned.size() == 3; }, 30));
}

TEST_F(PreviewCar, AModelArrivingAfterTheSafetyTimerIsStillShownAndUnlocksLater) {
    Start();
    // The load takes 6 s, one more than the safety timer. The first wait allows six seconds' worth
    // of frames for the unlock, and the second covers the remaining second until the model
    // arrives.
    Engine::AssetLoader::SetDelay("PreviewPavo", 6.0f);
    SpawnGarage();
    // The safety timer lets choosing back after 5 s while no model is there.
    ASSERT_TRUE(UntilUnlocked(60 * 6));
    EXPECT_TRUE(spawned.empty());
    ASSERT_TRUE(loop.RunUntil([this] { return !spawned.empty(); }, 120));
    EXPECT_TRUE(preview->CarObj.IsAlive());
}

struct StateCase {
    MenuStates state;
    bool cameraOn;
    bool carKept;
};

// The showroom comes last because it removes the car, which the states before it must keep. The
// camera switches within Send and is checked at once, while the car is checked one frame later.
TEST_F(PreviewCar, TheOrbitCameraRunsInGarageAndTuningAndTheShowroomDropsTheCar) {
    Start();
    SpawnGarage();
    ASSERT_TRUE(UntilUnlocked());
    for (const StateCase& s :
         {StateCase{MenuStates::Employers, false, true}, StateCase{MenuStates::Tuning, true, true},
          StateCase{MenuStates::Garage, true, true}, StateCase{MenuStates::CarShowroom, false, false}}) {
        SCOPED_TRACE(static_cast<int>(s.state));
        Send(SetMenuStateEvent{s.state});
        EXPECT_EQ(orbit->Enabled(), s.cameraOn);
        loop.Step();
        EXPECT_EQ(preview->CarObj.IsAlive(), s.carKept);
    }
}

TEST_F(PreviewCar, DraggingTurnsTheOrbitCameraOnlyWhileAllowedAndHonoursTheInvertedAxis) {
    Start();
    SpawnGarage();
    orbit->SetXAxisValue(0);
    orbit->SetYAxisValue(0.5f);
    Send(Boltwick::Game::DragCameraEvent{{10, 0.25f}});
    EXPECT_FLOAT_EQ(orbit->XAxisValue(), 0);
    EXPECT_FLOAT_EQ(orbit->YAxisValue(), 0.5f);
    Send(Boltwick::Game::SetAllowCameraDragEvent{true});
    Send(Boltwick::Game::DragCameraEvent{{10, 0.25f}});
    EXPECT_FLOAT_EQ(orbit->XAxisValue(), 10);
    EXPECT_FLOAT_EQ(orbit->YAxisValue(), 0.75f);
    orbit->SetInvertY(true);
    Send(Boltwick::Game::DragCameraEvent{{-5, 0.5f}});
    EXPECT_FLOAT_EQ(orbit->XAxisValue(), 5);
    EXPECT_FLOAT_EQ(orbit->YAxisValue(), 0.25f);
    Send(Boltwick::Game::SetAllowCameraDragEvent{false});
    Send(Boltwick::Game::DragCameraEvent{{10, 0.25f}});
    EXPECT_FLOAT_EQ(orbit->XAxisValue(), 5);
}

TEST_F(PreviewCar, TheTouchTurnIsClampedPerFrameAndTheCarIsKinematicOnlyWhileHeld) {
    Start();
    SpawnGarage();
    ASSERT_TRUE(UntilUnlocked());
    auto* body = preview->CarObj->GetComponent<Engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The turn runs in every menu state; out of the garage no orbit camera drives the main one.
    Send(SetMenuStateEvent{MenuStates::Employers});
    // The camera the system turns is the scene's main camera, whichever object holds it.
    ASSERT_NE(Engine::Camera::Main(), nullptr);
    mainCamera = Engine::Camera::Main();
    // The camera is put back at a known place, 90 degrees by Yaw. The turns below take it to 95,
    // 115 and 95 again, well away from the jump at 180, so plain differences of the angle are
    // right.
    mainCamera->transform()->SetPosition({5, 1, 0});
    const Vector3 start = mainCamera->transform()->Position();
    Engine::Input::SetMouseButton(0, true);
    Engine::Input::SetMousePosition({500, 100});
    loop.Step();  // the first frame of the press only records the position
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_LT(Vector3::Distance(mainCamera->transform()->Position(), start), 1e-4f);
    // 10 px is 5 degrees; 200 px would be 100, clamped to 20.
    struct Turn {
        float x;
        float degrees;
    };
    // Each position is measured from the one before: 500 to 490 is 10 px, 490 to 290 is 200 px,
    // and 290 to 330 is 40 px the other way, exactly the limit of 20. That last turn also shows
    // that the 80 degrees cut off before are dropped and not made up later.
    for (const Turn& t : {Turn{490, 5}, Turn{290, 20}, Turn{330, -20}}) {
        SCOPED_TRACE(t.x);
        const Vector3 before = mainCamera->transform()->Position();
        Engine::Input::SetMousePosition({t.x, 100});
        loop.Step();
        const float turned = Yaw(mainCamera->transform()->Position()) - Yaw(before);
        EXPECT_NEAR(turned, t.degrees, 1e-2f);
    }
    // Letting go has to give the body back to the physics on the next frame. If it stayed
    // kinematic, forces and gravity would no longer move the car.
    Engine::Input::SetMouseButton(0, false);
    loop.Step();
    EXPECT_FALSE(body->IsKinematic());
}

}  // namespace
