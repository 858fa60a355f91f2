// The backend layer's small helpers.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backend/datamodel/Extensions.h"
#include "backend/datamodel/Ghost.h"

using Boltwick::Backend::Extensions;
using Boltwick::Backend::DataModel::Ghost;

namespace {

// Builds ghosts that differ only in their uuid and all start as "packed", so any changed data
// comes from the update under test.
std::vector<Ghost> Ghosts(std::initializer_list<const char*> uuids) {
    std::vector<Ghost> ghosts;
    for (const char* uuid : uuids) ghosts.push_back(Ghost{uuid, 1, "driver", 10, "packed"});
    return ghosts;
}

// Keeps the order of the ghosts, so a comparison shows which position changed, even between two
// with the same uuid.
std::vector<std::string> DataOf(const std::vector<Ghost>& ghosts) {
    std::vector<std::string> data;
    for (const Ghost& g : ghosts) data.push_back(g.data);
    return data;
}

}  // namespace

TEST(BackendExtensions, UpdateReplacesOnlyTheFirstMatchAndStopsThere) {
    struct Case {
        std::vector<Ghost> ghosts;
        std::string uuid;
        std::vector<std::string> data;
        int tests;  // how many elements the predicate saw
    };
    const Case cases[] = {
        {Ghosts({"a", "b", "b"}), "b", {"packed", "unpacked", "packed"}, 2},  // two match: first only
        {Ghosts({"a"}), "a", {"unpacked"}, 1},                                // first element
        {Ghosts({"a", "b"}), "z", {"packed", "packed"}, 2},                   // no match: unchanged
        {Ghosts({}), "a", {}, 0},                                             // empty array
    };
    for (const Case& c : cases) {
        // Update changes the list in place and the cases are const, so it works on a copy.
        std::vector<Ghost> ghosts = c.ghosts;
        int tests = 0;
        Extensions::Update<Ghost>(
            ghosts,
            [&](const Ghost& g) {
                // Counts the calls to show where the search ends: for a, b, b and the wanted b it
                // sees a and the first b, so 2 and not 3.
                ++tests;
                return g.uuid == c.uuid;
            },
            [](const Ghost& g) {
                // The replacement is built from the matched ghost and differs only in its data.
                // The predicate does not see it again, as the count shows.
                Ghost copy = g;
                copy.data = "unpacked";
                return copy;
            });
        EXPECT_EQ(DataOf(ghosts), c.data) << c.uuid;
        EXPECT_EQ(tests, c.tests) << c.uuid;
        EXPECT_EQ(ghosts.size(), c.ghosts.size());
    }
}

TEST(BackendExtensions, MissingTextCountsAsEmpty) {
    // A typed null, so the call concerns a missing C string.
    const char* none = nullptr;
    EXPECT_TRUE(Extensions::IsNullOrEmpty(none));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(std::optional<std::string>{}));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(std::optional<std::string>{""}));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(std::string{}));
    EXPECT_TRUE(Extensions::IsNullOrEmpty(""));
    EXPECT_FALSE(Extensions::IsNullOrEmpty(std::string{"Token abc"}));
    // A single blank is text: nothing is trimmed before the test.
    EXPECT_FALSE(Extensions::IsNullOrEmpty(std::optional<std::string>{" "}));

    EXPECT_FALSE(Extensions::IsNotNullOrEmpty(none));
    EXPECT_FALSE(Extensions::IsNotNullOrEmpty(std::optional<std::string>{}));
    EXPECT_TRUE(Extensions::IsNotNullOrEmpty(std::optional<std::string>{"Token abc"}));
    EXPECT_TRUE(Extensions::IsNotNullOrEmpty("x"));
}

TEST(BackendExtensions, BooleansAreSpelledAsTheBackendsQueryExpects) {
    // The first letter is a capital, as in Python's own keywords, unlike the C++ spelling.
    EXPECT_EQ(Extensions::ToPythonBoolKeyword(true), "True");
    EXPECT_EQ(Extensions::ToPythonBoolKeyword(false), "False");
}

TEST(BackendExtensions, MillisecondsBecomeATimeSpanAndSaturate) {
    // 61,500 ms is 1 minute, 1 second and 500 milliseconds, so each component is non-zero and a
    // mix-up of units would show.
    const auto span = Extensions::ToTimeSpanFromMsec(61'500);
    EXPECT_EQ(span.Minutes(), 1);
    EXPECT_EQ(span.Seconds(), 1);
    EXPECT_EQ(span.Milliseconds(), 500);
    // Negative lengths keep their sign.
    EXPECT_EQ(Extensions::ToTimeSpanFromMsec(-250).TotalMilliseconds(), -250.0);
    // Beyond the tick range: no overflow, the nearest limit.
    EXPECT_EQ(Extensions::ToTimeSpanFromMsec(std::numeric_limits<std::int64_t>::max()).Ticks(),
              std::numeric_limits<std::int64_t>::max());
    // The lower end stops at the smallest tick count and does not wrap round to a positive one.
    EXPECT_EQ(Extensions::ToTimeSpanFromMsec(std::numeric_limits<std::int64_t>::min()).Ticks(),
              std::numeric_limits<std::int64_t>::min());
}
