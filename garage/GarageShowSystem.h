#pragma once
// Loads the current garage's scene additively behind the loading screen, and unloads it. The
// garage is announced (GarageSpawnedEvent) 0.2 s of real time after its scene is up.
#include <memory>

#include "framework/core/LifeCycle.h"
#include "framework/events/IListen.h"
#include "garage/SystemData.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageSceneData.h"

namespace Boltwick::Garage::Systems {

class GarageShowSystem : public AwaitingSystem,
                         public Halcyra::IAwake,
                         public Halcyra::IListen<ShowGarageEvent>,
                         public Halcyra::IListen<GarageUnloadEvent> {
public:
    // Seconds the loading screen stays up at most while a garage comes.
    static constexpr float kLoadingScreenSeconds = 30.0f;

    // Takes DataGarage and puts the loading screen up.
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    // Loading screen; without a current garage nothing more. Else the loaded garage scene's unload
    // is started (a load still running unloads nothing), the event's garage becomes current and
    // its scene is loaded; once up, DataGarage.Entity is its garage root's entity (none without
    // one), and after 0.2 s GarageSpawnedEvent and the screen hidden (again 5 s later).
    void handleCallback(ShowGarageEvent arguments) override;
    // With a current garage, its scene is unloaded and then the callback runs.
    void handleCallback(GarageUnloadEvent arguments) override;

    bool IsGarageSceneLoaded() const { return isGarageSceneLoaded; }
    // A garage scene load has started and not yet ended.
    bool IsLoading() const { return _loadsRunning > 0; }

private:
    void OnGarageLoaded(int sceneIndex);

    std::shared_ptr<DataGarage> _dataGarage;
    bool isGarageSceneLoaded = false;
    int _loadsRunning = 0;
};

}  // namespace Boltwick::Garage::Systems
