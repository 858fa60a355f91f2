// The analytics stand-in: events with and without parameters, as kept and as recorded, the map
// copied at the call, and a nameless event refused.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/base/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsStandIn.h"
#include "testing/LogCapture.h"

namespace Engine {
namespace {

using namespace Services;

TEST(Analytics, EachEventIsKeptAndRecordedWithItsParameters) {
    const struct Row {
        const char* what;
        // Tells the first two rows apart: both have an empty map, but leaving the map out records
        // no parameters part, while passing an empty one records "parameters={}".
        bool withMap;
        AnalyticsParameters parameters;
        // The expected text shows the rules of the record: keys come out sorted whatever order the
        // row lists them in (place is given first, car_name is printed first), text is quoted and
        // numbers are not, so the text "2" and the number 1 stay distinguishable.
        std::string line;
    } rows[] = {
        {"no parameters", false, {}, "analytics custom_event name=\"reward_video_watched\""},
        {"an empty map", true, {}, "analytics custom_event name=\"reward_video_watched\" parameters={}"},
        {"one of each kind, keys in order",
         true,
         {{"place", std::string("2")}, {"mode", 1}, {"ratio", 0.5f}, {"won", true}, {"car_name", "NONE"}},
         "analytics custom_event name=\"reward_video_watched\" "
         "parameters={\"car_name\":\"NONE\",\"mode\":1,\"place\":\"2\",\"ratio\":0.5,\"won\":true}"},
        {"a text that needs escaping",
         true,
         {{"name", "Dri\"ft\n"}},
         "analytics custom_event name=\"reward_video_watched\" parameters={\"name\":\"Dri\\\"ft\\n\"}"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const AnalyticsResult result = row.withMap
                                           ? Analytics::CustomEvent("reward_video_watched", row.parameters)
                                           : Analytics::CustomEvent("reward_video_watched");
        EXPECT_EQ(result, AnalyticsResult::Ok);
        // Events pile up over the rows, so the last one is the event this row has just sent.
        const AnalyticsEvent kept = AnalyticsStandIn::Events().back();
        EXPECT_EQ(kept.Name, "reward_video_watched");
        EXPECT_EQ(kept.HasParameters, row.withMap);
        EXPECT_EQ(kept.Parameters, row.parameters);
        EXPECT_EQ(ServicesTest::CallLines("analytics").back(), row.line);
    }
}

TEST(Analytics, TheCallersMapIsCopiedAtTheCall) {
    AnalyticsParameters reused;
    reused["name"] = std::string("Coupe");
    Analytics::CustomEvent("car_buy", reused);
    reused.clear();
    reused["name"] = std::string("Roadster");
    reused["extra"] = 3;
    Analytics::CustomEvent("car_sell", reused);

    const auto events = AnalyticsStandIn::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].Parameters, (AnalyticsParameters{{"name", std::string("Coupe")}}));
    EXPECT_EQ(events[1].Parameters.size(), 2u);
}

TEST(Analytics, AnEventWithoutANameIsRefused) {
    Testing::LogCapture log;
    EXPECT_EQ(Analytics::CustomEvent("", {{"a", 1}}), AnalyticsResult::InvalidData);
    // A refusal leaves no trace in either place, neither a kept event nor a recorded line. The
    // caller learns of it from the InvalidData result and one warning.
    EXPECT_TRUE(AnalyticsStandIn::Events().empty());
    EXPECT_TRUE(ServicesTest::CallLines("analytics").empty());
    EXPECT_EQ(log.Count(LogType::Warning, "without a name"), 1);
}

}  // namespace
}  // namespace Engine
