#pragma once
// On a scene's starter object: brings the scene's music into the Core as a new DataAudioTracks
// holding the editor-set list's tracks (none when no list is set or it is gone).
#include <memory>

#include "engine/core/Object.h"
#include "framework/entities/ComponentWrapper.h"
#include "shell/DataAudioTracks.h"
#include "shell/ScriptableTrackList.h"

namespace Boltwick::Audio {

class DataAudioTracksWrapper : public Framework::Components::ComponentWrapper<DataAudioTracks> {
public:
    Engine::Ref<ScriptableTrackList> trackList;

protected:
    std::shared_ptr<DataAudioTracks> GetData() override;
};

}  // namespace Boltwick::Audio
