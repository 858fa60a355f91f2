#pragma once
// The menu's notification list: notification id to notification, in the order they came.
#include <cstdint>
#include <memory>

#include "framework/collections/CustomDictionary.h"
#include "framework/entities/DataComponent.h"
#include "shell/Notifications.h"

namespace Boltwick::Notifications {

class DataNotifications final : public Components::DataComponent<DataNotifications> {
public:
    static constexpr int kCapacity = 10;

    External::CustomDictionary<std::int32_t, std::shared_ptr<INotification>> Notifications{kCapacity};
    // Nothing reads or sets it.
    bool IsHaveNewNotificaitons = false;
};

}  // namespace Boltwick::Notifications
