#pragma once
// Schedules the shooting-finished and editing-finished notices when a shooting or an editing
// starts, unless its switch is set, due after the video's catalogue duration of that stage (the
// event's duration, which bonuses shorten, is not used). The notice stays when the stage ends
// early.
#include <memory>

#include "career/model/GameVideoEvents.h"
#include "framework/core/LifeCycle.h"
#include "framework/core/SystemBase.h"
#include "framework/events/IListen.h"
#include "shell/DataLocalPushNotifications.h"

namespace Boltwick::PushNotifications {

class PushGameVideoSystem : public Halcyra::Managers::SystemBase,
                            public Halcyra::IAwake,
                            public Halcyra::IListen<ContentMaking::GameVideoShootingStartEvent>,
                            public Halcyra::IListen<ContentMaking::GameVideoEditingStartEvent> {
public:
    void OnAwake() override;
    void Activate() override;
    void Deactivate() override;
    void handleCallback(ContentMaking::GameVideoShootingStartEvent arguments) override;
    void handleCallback(ContentMaking::GameVideoEditingStartEvent arguments) override;

private:
    std::shared_ptr<DataLocalPushNotifications> _data;
};

}  // namespace Boltwick::PushNotifications
