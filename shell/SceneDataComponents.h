#pragma once
// Data components that scenes bring into their Core: what an object is, the race's player car,
// the track catalogue and the main camera.
#include <any>
#include <memory>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "framework/entities/DataComponent.h"
#include "framework/entities/IEntity.h"
#include "racing/model/ITrack.h"

namespace Boltwick::Game {

// The editor asset that describes the owner (for cars a std::shared_ptr<Garage::ScriptableCar>).
class DataInfo : public ::Components::DataComponent<DataInfo> {
public:
    std::any Value;
};

// The race's player car entity; empty until the car is spawned.
class DataPlayer : public ::Components::DataComponent<DataPlayer> {
public:
    std::shared_ptr<Halcyra::Entities::IEntity> Value;
};

class DataTracks : public ::Components::DataComponent<DataTracks> {
public:
    std::vector<std::shared_ptr<ITracksPack>> TracksPacks;
    std::vector<std::shared_ptr<ITrack>> Tracks;
};

// The scene's main camera; empty until CamerasInitMainCameraSystem wakes.
class DataCamera : public ::Components::DataComponent<DataCamera> {
public:
    Engine::Ref<Engine::Camera> Main;
};

}  // namespace Boltwick::Game
