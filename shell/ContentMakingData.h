#pragma once
// The channel's records of the save file, owned by its form (GameData) and filled by the video
// production: each game video's progress, kept in the list of the stage it is in.
#include <cstdint>
#include <vector>

#include "engine/base/JsonFwd.h"
#include "shell/JsonDateTime.h"

namespace Boltwick::ContentMaking {

// The catalogue ids of the game videos (career/model/GameVideo.h); the save holds the integer.
enum class GameVideoId : std::int32_t;

struct VideoProcessData {
    Save::JsonDateTime Date;
    // Seconds.
    float ElapsedTime = 0;
    float TargetDuration = 0;
    ContentMaking::GameVideoId VideoId{};

    bool operator==(const VideoProcessData&) const = default;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("Date", self.Date);
        field("ElapsedTime", self.ElapsedTime);
        field("TargetDuration", self.TargetDuration);
        field("VideoId", self.VideoId);
    }
};

struct ContentMakingData {
    std::vector<VideoProcessData> ReadyForShooting;
    std::vector<VideoProcessData> InShooting;
    std::vector<VideoProcessData> Shooted;
    std::vector<VideoProcessData> ShootedPull;
    std::vector<VideoProcessData> ReadyForEditing;
    std::vector<VideoProcessData> InEditing;
    std::vector<VideoProcessData> ReadyForPublishing;
    std::vector<VideoProcessData> InPublishing;
    std::vector<VideoProcessData> Published;

    bool operator==(const ContentMakingData&) const = default;

    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field) {
        field("ReadyForShooting", self.ReadyForShooting);
        field("InShooting", self.InShooting);
        field("Shooted", self.Shooted);
        field("ShootedPull", self.ShootedPull);
        field("ReadyForEditing", self.ReadyForEditing);
        field("InEditing", self.InEditing);
        field("ReadyForPublishing", self.ReadyForPublishing);
        field("InPublishing", self.InPublishing);
        field("Published", self.Published);
    }
};

void to_json(Engine::Json::Value& json, const VideoProcessData& data);
void from_json(const Engine::Json::Value& json, VideoProcessData& data);
void to_json(Engine::Json::Value& json, const ContentMakingData& data);
void from_json(const Engine::Json::Value& json, ContentMakingData& data);

}  // namespace Boltwick::ContentMaking
