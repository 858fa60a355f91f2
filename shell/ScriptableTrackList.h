#pragma once
// The editor asset of a track list. Its `name` field is also the asset's name, so the registry
// finds it by what the editor shows.
#include <string>
#include <utility>

#include "engine/render/Assets.h"
#include "shell/ITrackList.h"

namespace Boltwick::Audio {

class ScriptableTrackList : public Engine::ScriptableAsset, public ITrackList {
public:
    explicit ScriptableTrackList(std::string assetName = "") : ScriptableAsset(assetName), name(std::move(assetName)) {}

    const std::string& Name() const override { return name; }
    void SetName(std::string value) override { name = std::move(value); }
    const Halcyra::Audio::TrackList& Tracks() const override { return tracks; }

    Halcyra::Audio::TrackList tracks;
    std::string name;
};

}  // namespace Boltwick::Audio
