/*
 * Checks an event's name, copies its parameters and hands both to the installed platform or to the
 * headless one in the same context piece. Both CustomEvent overloads meet in Send, with a flag
 * that keeps an event without a map apart from one with an empty map. The headless platform logs
 * the event and keeps it for AnalyticsStandIn::Events.
 */
#include "engine/services/Analytics.h"

#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Assert.h"
#include "engine/base/ContextPart.h"
#include "engine/base/JsonFwd.h"
#include "engine/base/Log.h"
#include "engine/services/AnalyticsStandIn.h"
#include "engine/services/ServiceDetail.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesPart.h"

namespace Engine::Services {
namespace {

constexpr const char* kService = "analytics";

std::string ParametersText(const AnalyticsParameters& parameters) {
    Json::Value object = Json::Value::object();
    for (const auto& [key, value] : parameters) {
        // Floats are converted separately because plain assignment would widen them to double, and
        // 0.1f would print as 0.10000000149011612.
        if (const float* f = std::get_if<float>(&value))
            object[key] = Json::FloatValue(*f, key);
        else
            std::visit([&object, &key = key](const auto& v) { object[key] = v; }, value);
    }
    return Json::DumpCompact(object);
}

class HeadlessAnalytics final : public IAnalyticsPlatform {
public:
    AnalyticsResult CustomEvent(const std::string& name, bool hasParameters,
                                AnalyticsParameters parameters) override {
        Internal::DetailText d;
        d.Text("name", name);
        if (hasParameters) d.Raw("parameters", ParametersText(parameters));
        ServiceLog::Record(kService, "custom_event", d.Take());
        // Has to come after ParametersText, since the move takes the map's contents.
        events.push_back({name, hasParameters, std::move(parameters)});
        return AnalyticsResult::Ok;
    }

    std::vector<AnalyticsEvent> events;
};

struct AnalyticsPiece final : ContextPart {
    IAnalyticsPlatform& Platform() { return installed ? *installed : standIn; }

    HeadlessAnalytics standIn;
    std::shared_ptr<IAnalyticsPlatform> installed;
};

AnalyticsPiece& Piece() {
    return Engine::Detail::ServicePieceOf<AnalyticsPiece>(Engine::Detail::ServicePiece::Analytics);
}

AnalyticsResult Send(const std::string& name, bool hasParameters, const AnalyticsParameters& parameters) {
    ENGINE_ASSERT_MAIN_THREAD("Analytics::CustomEvent");
    // Stops before the platform is reached, so a nameless event is neither recorded nor kept.
    if (name.empty()) {
        Log::Warning("[Analytics] an event without a name was not sent");
        return AnalyticsResult::InvalidData;
    }
    // The copy is taken here: the caller's map may change as soon as the call returns.
    return Piece().Platform().CustomEvent(name, hasParameters, AnalyticsParameters(parameters));
}

}  // namespace

AnalyticsResult Analytics::CustomEvent(const std::string& name) {
    return Send(name, false, {});
}

AnalyticsResult Analytics::CustomEvent(const std::string& name, const AnalyticsParameters& parameters) {
    return Send(name, true, parameters);
}

void SetAnalyticsPlatform(std::shared_ptr<IAnalyticsPlatform> platform) {
    ENGINE_ASSERT_MAIN_THREAD("SetAnalyticsPlatform");
    Piece().installed = std::move(platform);
}

std::vector<AnalyticsEvent> AnalyticsStandIn::Events() {
    return Piece().standIn.events;
}

}  // namespace Engine::Services

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeAnalyticsPiece() {
    return std::make_unique<Services::AnalyticsPiece>();
}
}  // namespace Engine::Detail
