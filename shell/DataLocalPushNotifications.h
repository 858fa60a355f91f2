#pragma once
// The menu's switches of the work-done notices, copied from the save (GameData's
// IsTuningPushDisabled, IsShootingDonePushDisabled, IsEditingDonePushDisabled) when the scene
// starts; nothing in the game changes them afterwards.
#include "engine/reactive/ReactiveProperty.h"
#include "framework/entities/DataComponent.h"

namespace Boltwick::PushNotifications {

class DataLocalPushNotifications final : public Components::DataComponent<DataLocalPushNotifications> {
public:
    Engine::ReactiveProperty<bool> IsTuningReadyDisabled{false};
    Engine::ReactiveProperty<bool> IsShootingDoneDisabled{false};
    Engine::ReactiveProperty<bool> IsEditingDoneDisabled{false};
};

}  // namespace Boltwick::PushNotifications
