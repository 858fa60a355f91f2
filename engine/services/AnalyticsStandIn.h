#pragma once
// The headless analytics service: the events it was sent, for tests. Each is also recorded
// ("analytics" in ServiceLog) as custom_event name="..." parameters={...} (the map as JSON, keys
// in order). Main thread only.
#include <string>
#include <vector>

#include "engine/services/Analytics.h"

namespace Engine::Services {

struct AnalyticsEvent {
    std::string Name;
    // False for an event sent without parameters.
    bool HasParameters = false;
    AnalyticsParameters Parameters;
};

class AnalyticsStandIn {
public:
    // In the order they were sent.
    static std::vector<AnalyticsEvent> Events();
};

}  // namespace Engine::Services
