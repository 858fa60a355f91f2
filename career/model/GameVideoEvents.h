#pragma once
// The channel's global events about the stages of a game video. The shooting-done event lives
// beside the other content-making events that reached other subsystems first.
#include <memory>

#include "career/model/ContentMakingEvents.h"
#include "career/model/GameVideo.h"

namespace Boltwick::ContentMaking {

// A stage started (or, for publishing, ended) for the video; Duration in seconds, the stage's
// target after bonuses.
struct GameVideoShootingStartEvent {
    std::shared_ptr<IGameVideo> Value;
    float Duration = 0;
};

struct GameVideoEditingStartEvent {
    std::shared_ptr<IGameVideo> Value;
    float Duration = 0;
};

struct GameVideoPublishingDoneEvent {
    std::shared_ptr<IGameVideo> Value;
    float Duration = 0;
};

struct GameVideoEditingDoneEvent {
    std::shared_ptr<IGameVideo> Value;
};

// The videos of the stages were moved or reloaded.
struct GameVideoListUpdatedEvent {};

}  // namespace Boltwick::ContentMaking
