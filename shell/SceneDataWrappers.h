#pragma once
// Scene wrappers that bring editor-set data into a component holder when linked.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "framework/entities/ComponentWrapper.h"
#include "framework/entities/SceneEntity.h"
#include "racing/model/ITrack.h"
#include "shell/SceneDataComponents.h"

namespace Boltwick::Game {

// Adds its editor-set DataInfo.
class DataInfoWrapper : public Framework::Components::ComponentWrapper<DataInfo> {};

// Adds a DataPlayer from the component pool whose Value is PlayerEntity (empty when none is set
// or it is gone).
class DataPlayerWrapper : public Framework::Components::ComponentWrapper<DataPlayer> {
public:
    Engine::Ref<Framework::Entities::SceneEntity> PlayerEntity;

protected:
    std::shared_ptr<DataPlayer> GetData() override;
};

// Adds a new DataTracks holding the editor-set packs and tracks.
class DataTracksWrapper : public Framework::Components::ComponentWrapper<DataTracks> {
public:
    std::vector<std::shared_ptr<ITracksPack>> tracksPacks;
    std::vector<std::shared_ptr<ITrack>> tracks;

protected:
    std::shared_ptr<DataTracks> GetData() override;
};

}  // namespace Boltwick::Game
