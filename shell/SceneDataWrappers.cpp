/*
 * Builds the data components that scene wrappers hand over, copying the editor-set references into
 * them.
 */
#include "shell/SceneDataWrappers.h"

#include "framework/entities/ComponentsTool.h"

namespace Boltwick::Game {

std::shared_ptr<DataPlayer> DataPlayerWrapper::GetData() {
    auto player = Halcyra::Extensions::ComponentsTool::GetInstanceFromPool<DataPlayer>();
    // A pooled object may still hold the player of an earlier use, so it is emptied before the
    // entity is looked up.
    player->Value = nullptr;
    if (Framework::Entities::SceneEntity* entity = PlayerEntity.Get())
        player->Value = std::dynamic_pointer_cast<Halcyra::Entities::IEntity>(entity->shared_from_this());
    return player;
}

std::shared_ptr<DataTracks> DataTracksWrapper::GetData() {
    auto data = std::make_shared<DataTracks>();
    data->TracksPacks = tracksPacks;
    data->Tracks = tracks;
    return data;
}

}  // namespace Boltwick::Game
