#pragma once
// The menu scene's work-done notices: registering the pack links it, and it registers, in order,
// DataLocalPushNotifications, PushTuningSystem, PushGameVideoSystem and PushSaveLoadSystem at that
// point of the scene's order. The pack itself is not stored.
#include "framework/core/IComponentWrapper.h"

namespace Boltwick::PushNotifications {

class PushNotificationsLocalPack final : public Framework::Components::IComponentWrapper {
public:
    void Link(::Components::IComponentHolder* componentHolder) override;
};

}  // namespace Boltwick::PushNotifications
