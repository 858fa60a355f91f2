/*
 * Puts a car model on the showroom's car point in answer to preview requests, a loaded showroom
 * and menu state changes, which all lead to Preview. Preview releases the old model, locks
 * choosing through IsAllowToChoose and starts a spawn; OnCarDelivered stores the new model, sets
 * its look and unlocks choosing. The shared showroom data carries the car point, the model and the
 * lock between these steps.
 */
#include "garage/CarShowroomVisualizeSystem.h"

#include <utility>

#include "engine/base/Math.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/core/Transform.h"
#include "engine/vehicle/CarController.h"
#include "framework/core/Core.h"
#include "framework/entities/SceneEntity.h"
#include "framework/events/EventsExtensions.h"
#include "framework/factories/FactorySpawnLoadableExtensions.h"
#include "garage/EntityShare.h"
#include "garage/SystemData.h"
#include "garage/model/GarageSceneData.h"
#include "racing/model/DataVehicle.h"
#include "tuning/model/TuningEvents.h"

namespace Boltwick::Garage::Systems {

using Halcyra::Extensions::EventsExtensions;
using Halcyra::Loadables::FactorySpawnLoadableExtensions;

void CarShowroomVisualizeSystem::OnAwake() {
    _data = FetchFromCore<DataCarShowroom>();
}

void CarShowroomVisualizeSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<CarShowroomPreviewCarEvent>(this);
    EventsExtensions::ListenGlobalEvent<CarShowroomLoadedEvent>(this);
    EventsExtensions::ListenGlobalEvent<Menu::SetMenuStateEvent>(this);
}

void CarShowroomVisualizeSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<CarShowroomPreviewCarEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<CarShowroomLoadedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Menu::SetMenuStateEvent>(this);
}

void CarShowroomVisualizeSystem::Dispose() {
    // A spawn still loading must not reach a system that is gone.
    *_alive = false;
    SystemBase::Dispose();
}

void CarShowroomVisualizeSystem::handleCallback(CarShowroomPreviewCarEvent arguments) {
    Preview(arguments.Value);
}

void CarShowroomVisualizeSystem::handleCallback(CarShowroomLoadedEvent arguments) {
    auto* showroom = arguments.Value != nullptr ? arguments.Value->Get<DataIsCarShowroom>() : nullptr;
    if (showroom == nullptr) return;
    auto* core = Halcyra::Core::Instance();
    auto* data = core != nullptr ? Halcyra::Core::Get<DataCarShowroom>() : nullptr;
    if (_data != nullptr) {
        // The lock and the car point are set before Preview below, which refuses to spawn while
        // choosing is locked and passes the point to the factory.
        _data->IsAllowToChoose.SetValue(true);
        _data->CarPoint = showroom->CarsPoint;
    }
    Preview(data != nullptr ? data->CurrentCar : nullptr);
}

void CarShowroomVisualizeSystem::handleCallback(Menu::SetMenuStateEvent arguments) {
    if (_data == nullptr) return;
    // The entity reads as gone once its scene is unloaded, so nothing here touches its objects.
    const auto entity = _data->Value.lock();
    if (!EntityShare::IsAlive(entity.get())) return;
    auto* showroom = entity->Get<DataIsCarShowroom>();
    if (showroom == nullptr) return;
    const bool inShowroom = arguments.Value == Menu::MenuStates::CarShowroom;
    // The model is released while its car point is still active; the point is switched off just
    // after.
    if (!inShowroom) ReleaseCar();
    if (showroom->CarsPoint.IsAlive()) {
        Engine::SceneObject* point = showroom->CarsPoint->gameObject();
        point->SetActive(inShowroom);
        // Entering previews the catalogue's first car, whichever car is current. If the spawn
        // begun by the loaded event is still running, Preview turns this request away. On leaving,
        // the point has just been switched off, so nothing is spawned.
        if (point->ActiveSelf()) Preview(_data->Cars.empty() ? nullptr : _data->Cars.front());
    }
    if (showroom->Camera.IsAlive()) showroom->Camera->SetEnabled(inShowroom);
}

void CarShowroomVisualizeSystem::ReleaseCar() {
    // Does nothing without a living model, so callers need not check first.
    if (_data != nullptr && _data->CarObj.IsAlive())
        FactorySpawnLoadableExtensions::ReleaseAsLoadable(this, _data->CarObj.Get());
}

void CarShowroomVisualizeSystem::Preview(const std::shared_ptr<ICar>& car) {
    // A null car returns before the release, so the model on show stays.
    if (car == nullptr || _data == nullptr) return;
    // The released object stays referenced; only its liveness is read from here on.
    ReleaseCar();
    // A spawn is running: its predecessor is gone, and this request shows nothing.
    if (!_data->IsAllowToChoose.Value()) return;

    // Locked before the spawn call, because the failed callback can run inside it; locking
    // afterwards would undo that callback's unlock and leave choosing locked.
    _data->IsAllowToChoose.SetValue(false);
    // Both callbacks test this flag before they touch the system: it has expired once the system
    // is destroyed and reads false once it is disposed.
    std::weak_ptr<bool> alive = _alive;
    FactorySpawnLoadableExtensions::SpawnLoadable(
        this, car->TemplateId(), _data->CarPoint.Get(),
        [this, alive](Engine::SceneObject* obj) {
            if (alive.expired() || !*alive.lock()) return;
            OnCarDelivered(obj);
        },
        [this, alive] {
            if (alive.expired() || !*alive.lock()) return;
            // A failed spawn only unlocks choosing: the earlier model is already released, so the
            // point stays empty until the next preview.
            _data->IsAllowToChoose.SetValue(true);
        });
}

void CarShowroomVisualizeSystem::OnCarDelivered(Engine::SceneObject* obj) {
    _data->CarObj = obj;
    // A dead model keeps choosing locked until the showroom is loaded again.
    if (!_data->CarObj.IsAlive()) return;
    auto* sceneEntity = obj->GetComponent<Framework::Entities::SceneEntity>();
    _data->Car = EntityShare::Of(sceneEntity);
    if (_data->Car != nullptr) {
        // The car on show stands still, silent and rusty.
        if (auto* vehicle = _data->Car->Get<Game::DataVehicle>(); vehicle != nullptr && vehicle->Controller.IsAlive())
            vehicle->Controller->StopEngine();
        // Rust goes to the car's own bus, so it needs an entity. Colour and wheels below are
        // global events that name the car, and they are sent even when it is null.
        _data->Car->SendEvent(Tuning::SetRustActiveEvent{true});
    }
    EventsExtensions::SendGlobalEvent(this, Tuning::PreviewCarColorEvent{_data->Car, Engine::Color::White()});
    EventsExtensions::SendGlobalEvent(this, Tuning::SetWheelsEvent{_data->Car, Tuning::TuningId::Wheels0});
    // Unlocked last, so the next preview finds this model in CarObj and can release it.
    _data->IsAllowToChoose.SetValue(true);
}

}  // namespace Boltwick::Garage::Systems
