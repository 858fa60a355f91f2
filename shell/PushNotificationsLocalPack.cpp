/*
 * Adds the switch data and the three systems that use it to the holder it is linked to.
 */
#include "shell/PushNotificationsLocalPack.h"

#include "framework/core/IComponentHolder.h"
#include "shell/DataLocalPushNotifications.h"
#include "shell/PushGameVideoSystem.h"
#include "shell/PushSaveLoadSystem.h"
#include "shell/PushTuningSystem.h"

namespace Boltwick::PushNotifications {

void PushNotificationsLocalPack::Link(::Components::IComponentHolder* componentHolder) {
    if (componentHolder == nullptr) return;
    // The data goes in first because each system fetches it in OnAwake and does not ask again.
    componentHolder->Add<DataLocalPushNotifications>();
    componentHolder->Add<PushTuningSystem>();
    componentHolder->Add<PushGameVideoSystem>();
    componentHolder->Add<PushSaveLoadSystem>();
}

}  // namespace Boltwick::PushNotifications
