#pragma once
// The preview car's model: spawned on demand on the garage's preview point, released before the
// next one, locking choosing while it loads; the orbit camera per menu state; turning the main
// camera round the car by touch.
#include <cstdint>
#include <memory>

#include "engine/base/Math.h"
#include "engine/core/Camera.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/PreviewCarEvents.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"
#include "shell/MenuState.h"

namespace Halcyra::Timers {
class Timer;
}

namespace Boltwick::Garage::Systems {

class PreviewCarVisualizeSystem : public Halcyra::Managers::SystemBase,
                                  public Halcyra::IAwake,
                                  public Halcyra::ITick,
                                  public Halcyra::IListen<PreviewCarEvent>,
                                  public Halcyra::IListen<GarageSpawnedEvent>,
                                  public Halcyra::IListen<Menu::SetMenuStateEvent> {
public:
    // Choosing stays locked this long after a live model arrived, and at most this long when no
    // live model arrives at all.
    static constexpr float UnlockDelay = 0.15f;
    static constexpr float SafetyDelay = 5.0f;
    // The most the camera turns in one frame, in degrees, and degrees per pixel of the drag.
    static constexpr float MaxTurnPerFrame = 20.0f;
    static constexpr float TurnPerPixel = 0.5f;

    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void Dispose() override;

    // Releases the model on show; then, with a live preview point and choosing not locked, spawns
    // the model of the car owned under the id (none: the failed path at once).
    void ShowCar(std::int32_t carInstanceId);
    void Tick() override;

    void handleCallback(PreviewCarEvent arguments) override;
    void handleCallback(GarageSpawnedEvent arguments) override;
    // The orbit camera only in the garage and tuning states; the showroom also drops the model.
    void handleCallback(Menu::SetMenuStateEvent arguments) override;

private:
    // One spawn's safety timer; emptied once it fired or was cancelled.
    struct Spawn {
        std::shared_ptr<Halcyra::Timers::Timer> Safety;
        void Cancel();
    };

    void ReleaseCar();
    void OnCarDelivered(const std::shared_ptr<Spawn>& spawn, Engine::SceneObject* obj);
    void Unlock();

    std::shared_ptr<DataCar> _dataCar;
    std::shared_ptr<DataCarPreview> _dataCarPreview;
    Engine::Ref<Engine::Camera> _mainCamera;
    Engine::Vector3 _lastPointer;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Boltwick::Garage::Systems
