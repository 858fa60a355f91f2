#include "shell/DataAudioTracksWrapper.h"

namespace Boltwick::Audio {

std::shared_ptr<DataAudioTracks> DataAudioTracksWrapper::GetData() {
    // A copy: the shuffle reorders the scene's list, never the asset's.
    auto data = std::make_shared<DataAudioTracks>();
    if (const ScriptableTrackList* list = trackList.Get()) data->Tracks = list->Tracks();
    return data;
}

}  // namespace Boltwick::Audio
