/*
 * Puts the chosen car's model at the garage's preview point and lets a held pointer turn the main
 * camera around it. GarageSpawnedEvent supplies the point and PreviewCarEvent the next car; both
 * lead to ShowCar, which releases the old model and starts a load. IsAllowToChoose is the lock:
 * false from the start of a load until delivery plus a delay, a failure or the safety timer opens
 * it. Callbacks that outlive the system check the shared _alive flag before they touch any member.
 */
#include "garage/PreviewCarVisualizeSystem.h"

#include <utility>

#include "engine/physics/Rigidbody.h"
#include "engine/ui/Input.h"
#include "engine/vehicle/CarController.h"
#include "framework/entities/SceneEntity.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "framework/factories/FactorySpawnLoadableExtensions.h"
#include "framework/timers/Timer.h"
#include "garage/EntityShare.h"
#include "garage/SystemData.h"
#include "garage/model/CarsExtensions.h"
#include "racing/model/DataVehicle.h"
#include "racing/model/RaceEvents.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;
using Halcyra::Extensions::FrameworkExtensions;
using Halcyra::Loadables::FactorySpawnLoadableExtensions;

namespace {

// A body on the object itself wins over one on a child; the result is null when there is none.
Engine::Rigidbody* BodyOf(Engine::SceneObject* obj) {
    if (obj == nullptr) return nullptr;
    if (auto* body = obj->GetComponent<Engine::Rigidbody>()) return body;
    return obj->GetComponentInChildren<Engine::Rigidbody>(true);
}

}  // namespace

void PreviewCarVisualizeSystem::Spawn::Cancel() {
    if (Safety == nullptr) return;
    // The member is emptied before the timer goes back, so a second Cancel finds nothing and the
    // timer is not returned to the pool twice.
    auto timer = std::move(Safety);
    Safety = nullptr;
    timer->ReturnToPool();
}

void PreviewCarVisualizeSystem::OnAwake() {
    _dataCar = FetchFromCore<DataCar>();
    _dataCarPreview = FetchFromCore<DataCarPreview>();
    _mainCamera = Engine::Camera::Main();
}

void PreviewCarVisualizeSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<PreviewCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<GarageSpawnedEvent>(this);
    EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this);
}

void PreviewCarVisualizeSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<PreviewCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GarageSpawnedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
}

void PreviewCarVisualizeSystem::Dispose() {
    // Loads and timers still running must not reach a system that is gone.
    *_alive = false;
    SystemBase::Dispose();
}

void PreviewCarVisualizeSystem::handleCallback(GarageSpawnedEvent arguments) {
    if (_dataCarPreview == nullptr || _dataCar == nullptr) return;
    auto* garage = arguments.Entity != nullptr ? arguments.Entity->Get<DataIsGarage>() : nullptr;
    // A garage entity without DataIsGarage also clears the old point, after which no car is shown.
    _dataCarPreview->PreviewPoint = garage != nullptr ? garage->CarPreviewPoint : nullptr;
    if (!_dataCarPreview->PreviewPoint.IsAlive()) return;
    // ShowCar refuses to spawn while choosing is locked, so the lock is opened first.
    _dataCar->IsAllowToChoose.SetValue(true);
    ShowCar(_dataCar->InstanceId);
}

void PreviewCarVisualizeSystem::handleCallback(PreviewCarEvent arguments) {
    if (_dataCarPreview == nullptr || !_dataCarPreview->PreviewPoint.IsAlive()) return;
    ShowCar(arguments.InstanceId);
}

void PreviewCarVisualizeSystem::handleCallback(Menu::SetMenuStateEvent arguments) {
    if (_dataCarPreview == nullptr) return;
    Engine::OrbitCamera* camera = _dataCarPreview->CarPreviewCamera.Get();
    if (camera == nullptr) return;
    const auto state = static_cast<std::int32_t>(arguments.Value);
    // Tests the two lowest bits of the state: 1, 2, 3 and 5 turn the camera on, 0 and 4 turn it
    // off.
    camera->SetEnabled((state & 3) != 0);
    if (arguments.Value == Menu::MenuStates::CarShowroom) ReleaseCar();
}

void PreviewCarVisualizeSystem::ReleaseCar() {
    if (_dataCarPreview == nullptr) return;
    if (_dataCarPreview->CarObj.IsAlive())
        FactorySpawnLoadableExtensions::ReleaseAsLoadable(this, _dataCarPreview->CarObj.Get());
    // Emptied after the release, so calling this again with no new model releases nothing.
    _dataCarPreview->CarObj = nullptr;
}

void PreviewCarVisualizeSystem::Unlock() {
    if (_dataCar != nullptr) _dataCar->IsAllowToChoose.SetValue(true);
}

// Starts one load at a time. Three paths can open the lock again: OnCarDelivered after its delay,
// the failure callback, or the safety timer when no live model has come.
void PreviewCarVisualizeSystem::ShowCar(std::int32_t carInstanceId) {
    if (_dataCarPreview == nullptr || _dataCar == nullptr) return;
    ReleaseCar();
    if (!_dataCarPreview->PreviewPoint.IsAlive()) return;
    // A spawn is running; its predecessor is gone already, and this request shows nothing.
    if (!_dataCar->IsAllowToChoose.Value()) return;

    // The tuned body's template and scale take over once tuning hands them to the preview.
    const std::shared_ptr<ICar> car = Extensions::CarsExtensions::GetCarWithThisInstanceId(carInstanceId);
    // An id without a car still goes to the loader, as None; the lock does not depend on how the
    // loader answers, since the safety timer is running.
    const Halcyra::Enums::ObjectsId templateId =
        car != nullptr ? car->TemplateId() : Halcyra::Enums::ObjectsId::None;
    const Engine::Vector3 scale = Engine::Vector3::One();

    // Locked before the load is requested, so a failure reported within the call itself still ends
    // with choosing unlocked.
    _dataCar->IsAllowToChoose.SetValue(false);
    auto spawn = std::make_shared<Spawn>();
    // The callbacks hold a bare this pointer. An expired flag means the system was destroyed, a
    // false one that it was disposed; in both cases they must not use its members.
    std::weak_ptr<bool> alive = _alive;
    // The timer's action holds the spawn weakly. The spawn holds the timer, so a strong pointer
    // back would keep both alive in a circle.
    spawn->Safety = FrameworkExtensions::DoActionWithDelay(
        this,
        [this, alive, weakSpawn = std::weak_ptr<Spawn>(spawn)] {
            // The timer has fired, so the spawn forgets it; a later Cancel then leaves it alone.
            // This comes before the _alive check because it touches no member of the system.
            if (auto s = weakSpawn.lock()) s->Safety = nullptr;
            if (alive.expired() || !*alive.lock()) return;
            if (!_dataCarPreview->CarObj.IsAlive()) Unlock();
        },
        SafetyDelay);

    // Both callbacks share the spawn, which keeps it and its safety timer's handle reachable for
    // as long as the loader holds either of them.
    FactorySpawnLoadableExtensions::SpawnLoadable(
        this, templateId, _dataCarPreview->PreviewPoint.Get(), scale,
        [this, alive, spawn](Engine::SceneObject* obj) {
            if (alive.expired() || !*alive.lock()) return spawn->Cancel();
            OnCarDelivered(spawn, obj);
        },
        [this, alive, spawn] {
            // Cancelling uses the spawn alone, so it can run before the check that the system
            // still exists.
            spawn->Cancel();
            if (alive.expired() || !*alive.lock()) return;
            Unlock();
        });
}

void PreviewCarVisualizeSystem::OnCarDelivered(const std::shared_ptr<Spawn>& spawn,
                                               Engine::SceneObject* obj) {
    // Stored first because the safety timer, Tick and ReleaseCar all judge by CarObj whether a
    // model is there.
    _dataCarPreview->CarObj = obj;
    // A dead model keeps choosing locked until the safety timer fires.
    if (!_dataCarPreview->CarObj.IsAlive()) return;
    auto* sceneEntity = obj->GetComponent<Framework::Entities::SceneEntity>();
    _dataCarPreview->Entity = EntityShare::Of(sceneEntity);
    if (auto& entity = _dataCarPreview->Entity) {
        // The car on show takes no damage and stands with its engine off.
        entity->SendEvent(Game::SetAllowDamageEvent{false});
        if (auto* vehicle = entity->Get<Game::DataVehicle>(); vehicle != nullptr && vehicle->Controller.IsAlive())
            vehicle->Controller->StopEngine();
    }
    // Sent outside the entity check, so a model without an entity is announced too and listeners
    // must expect a null Entity.
    EventsExtensions::SendGlobalEvent(this,
                                      CarSpawnedEvent{_dataCarPreview->Entity, _dataCarPreview->CarObj});
    // The model has arrived, so the safety timer is given up and the delayed unlock below takes
    // over.
    spawn->Cancel();
    std::weak_ptr<bool> alive = _alive;
    FrameworkExtensions::DoActionWithDelay(
        this,
        [this, alive] {
            if (alive.expired() || !*alive.lock()) return;
            // Checked again after the delay, since the model can be released in between.
            if (_dataCarPreview->CarObj.IsAlive()) Unlock();
        },
        UnlockDelay);
}

void PreviewCarVisualizeSystem::Tick() {
    if (_dataCarPreview == nullptr || !_dataCarPreview->CarObj.IsAlive()) return;
    Engine::Rigidbody* body = BodyOf(_dataCarPreview->CarObj.Get());
    if (!Engine::Input::GetMouseButton(0)) {
        // With the pointer up, physics moves the car again; while it is held the body is
        // kinematic, so forces do not shift the model during the turn.
        if (body != nullptr) body->SetIsKinematic(false);
        // Zero stands for no earlier position. The first frame of a press therefore just records
        // the pointer, and the camera does not jump from where the last drag ended.
        _lastPointer = Engine::Vector3::Zero();
        return;
    }
    if (body != nullptr) body->SetIsKinematic(true);
    const Engine::Vector3 pointer = Engine::Input::MousePosition();
    const bool pressedBefore = !(_lastPointer == Engine::Vector3::Zero());
    // The scene's camera may wake after this system does.
    if (!_mainCamera.IsAlive()) _mainCamera = Engine::Camera::Main();
    if (pressedBefore && _mainCamera.IsAlive() && _dataCarPreview->PreviewPoint.IsAlive()) {
        // Moving from x = 300 to x = 310 gives -10 * TurnPerPixel, so a drag to the right has the
        // opposite sign to TurnPerPixel. The clamp bounds the turn of a single frame in both
        // directions.
        const float angle = Engine::Mathf::Clamp((_lastPointer.x - pointer.x) * TurnPerPixel,
                                                 -MaxTurnPerFrame, MaxTurnPerFrame);
        // The camera circles the vertical axis through the preview point; the car itself is not
        // rotated.
        _mainCamera->transform()->RotateAround(_dataCarPreview->PreviewPoint->Position(),
                                               Engine::Vector3::Up(), angle);
    }
    // Recorded even when no turn was made, so the next difference covers one Tick and not the
    // whole drag.
    _lastPointer = pointer;
}

}  // namespace Boltwick::Garage::Systems
