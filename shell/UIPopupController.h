#pragma once
// Shows and hides the three connection popups as the connection events come: Offline shows 41
// (OfflinePopup); Online hides 41, then 42 (DownPopup); Down hides 41, then shows 42;
// AnotherSessionStarted shows 23 (AnotherSessionPopup). Nothing hides 23, and Offline leaves 42
// as it is. Every request is a window event without settings.
#include "shell/ConnectionEventsListener.h"

namespace Boltwick::Backend::Systems {

class UIPopupController : public ConnectionEventsListener {
public:
    void handleCallback(OfflineEvent arguments) override;
    void handleCallback(OnlineEvent arguments) override;
    void handleCallback(AnotherSessionStartedEvent arguments) override;
    void handleCallback(DownEvent arguments) override;
};

}  // namespace Boltwick::Backend::Systems
