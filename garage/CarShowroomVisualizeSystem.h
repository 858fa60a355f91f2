#pragma once
// The showroom's car model: spawned on demand on the showroom's car point, released before the
// next one, locking choosing while it loads; shown without its engine running, rusty, white and
// on the first wheels.
#include <memory>

#include "engine/core/SceneObject.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "garage/model/CarShowroomEvents.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/ICar.h"
#include "shell/MenuState.h"

namespace Boltwick::Garage::Systems {

class CarShowroomVisualizeSystem : public Halcyra::Managers::SystemBase,
                                   public Halcyra::IAwake,
                                   public Halcyra::IListen<CarShowroomPreviewCarEvent>,
                                   public Halcyra::IListen<CarShowroomLoadedEvent>,
                                   public Halcyra::IListen<Menu::SetMenuStateEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void Dispose() override;

    // Releases the model on show; then, unless a spawn is running, spawns the car's template on
    // the car point (a template the factory lacks takes the failed path at once).
    void Preview(const std::shared_ptr<ICar>& car);

    void handleCallback(CarShowroomPreviewCarEvent arguments) override;
    // A showroom entity with its data unlocks choosing, takes its car point and shows the current car.
    void handleCallback(CarShowroomLoadedEvent arguments) override;
    // Only with a showroom entity of the system's own loading, while it is still loaded: the model,
    // the car point and the orbit camera follow whether the state is the showroom.
    void handleCallback(Menu::SetMenuStateEvent arguments) override;

private:
    void ReleaseCar();
    void OnCarDelivered(Engine::SceneObject* obj);

    std::shared_ptr<DataCarShowroom> _data;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Boltwick::Garage::Systems
