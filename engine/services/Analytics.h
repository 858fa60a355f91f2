#pragma once
// The analytics service: custom events by name, with or without parameters.
//
// The parameters are copied at the call, so a caller may reuse and change its map at once.
// Headless, the stand-in (AnalyticsStandIn.h) keeps every event and writes one line per event to
// the services log; a phone backend implements IAnalyticsPlatform. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

namespace Engine::Services {

// Whole numbers, decimals, texts and switches; a literal text ("abc") is a text.
using AnalyticsValue = std::variant<int32_t, float, std::string, bool>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue>;

enum class AnalyticsResult { Ok, InvalidData };

class Analytics {
public:
    // InvalidData, with a warning and nothing sent, for an empty name.
    static AnalyticsResult CustomEvent(const std::string& name);
    static AnalyticsResult CustomEvent(const std::string& name, const AnalyticsParameters& parameters);
};

// What a phone's analytics service offers. Called on the main thread; the parameters are the
// service's own copy.
class IAnalyticsPlatform {
public:
    virtual ~IAnalyticsPlatform() = default;
    // hasParameters tells an event sent without a map from one sent with an empty map.
    virtual AnalyticsResult CustomEvent(const std::string& name, bool hasParameters,
                                        AnalyticsParameters parameters) = 0;
};

// Installs a phone backend for this context; nullptr puts the stand-in back. Main thread only.
void SetAnalyticsPlatform(std::shared_ptr<IAnalyticsPlatform> platform);

}  // namespace Engine::Services
