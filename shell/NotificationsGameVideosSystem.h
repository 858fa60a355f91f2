#pragma once
// Builds the game-video notifications of the list from the content-making state.
//
// A refresh (at start, and on every video event but publishing done) clears the list without list
// events and makes, in order, one notice per video in editing, per shot video waiting and per
// video in shooting, numbered 1, 2, 3... A finished publication adds one notice with its rewards
// to the list as it stands, until the next refresh. A new notice takes the first id from the
// entry count + 1 upward (16 bits) that no entry holds, so it never replaces a live one.
#include <cstdint>
#include <memory>
#include <string>

#include "career/model/DataContentMaking.h"
#include "career/model/GameVideoEvents.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DataNotifications.h"

namespace Boltwick::Notifications {

class NotificationsGameVideosSystem : public Halcyra::Managers::SystemBase,
                                      public Halcyra::IAwake,
                                      public Halcyra::IStart,
                                      public Halcyra::IListen<ContentMaking::GameVideoShootingStartEvent>,
                                      public Halcyra::IListen<ContentMaking::GameVideoShootingDoneEvent>,
                                      public Halcyra::IListen<ContentMaking::GameVideoEditingStartEvent>,
                                      public Halcyra::IListen<ContentMaking::GameVideoEditingDoneEvent>,
                                      public Halcyra::IListen<ContentMaking::GameVideoPublishingDoneEvent>,
                                      public Halcyra::IListen<ContentMaking::GameVideoListUpdatedEvent> {
public:
    void OnAwake() override;
    void OnStart() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(ContentMaking::GameVideoShootingStartEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoShootingDoneEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoEditingStartEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoEditingDoneEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoPublishingDoneEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoListUpdatedEvent arguments) override;

    // The id a notice made now takes (see the file comment).
    static std::int32_t NextId(const DataNotifications& data);

private:
    void Refresh();
    void Generate(const std::shared_ptr<ContentMaking::IGameVideo>& video, const std::string& titleKey,
                  NotificationType type, std::int32_t moneyReward = 0, std::int32_t subscribersReward = 0);

    std::shared_ptr<DataNotifications> _data;
    std::shared_ptr<ContentMaking::DataContentMaking> _contentMaking;
};

}  // namespace Boltwick::Notifications
