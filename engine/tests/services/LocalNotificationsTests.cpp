// The local notifications stand-in: scheduling with replacement by id, cancel, dismiss, the
// delivered and expired reports, and managers whose object is destroyed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "engine/base/DateTime.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/NotificationsStandIn.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace Engine {
namespace {

using namespace Services;
using ServicesTest::CallLines;

// Reduces a list of notices to their serials, keeping its order, so that tests can compare both
// which notices are there and how they are ordered.
std::vector<int64_t> Serials(const std::vector<std::shared_ptr<const PendingNotification>>& list) {
    std::vector<int64_t> serials;
    for (const auto& p : list) serials.push_back(p->Serial());
    return serials;
}

class LocalNotificationsTest : public ::testing::Test {
protected:
    // Initialize comes before any test body because a manager that has not had it refuses to
    // schedule and returns null. The two handlers write into one list, so a test sees delivered
    // and expired reports in the order they came.
    LocalNotificationsTest() {
        object = SceneObject::Create("LocalNotificationsManager");
        manager = object->AddComponent<LocalNotificationsManager>();
        manager->Initialize({{"channel_id", "Default Game Channel", "Generic notifications"}});
        manager->LocalNotificationDelivered().Add([this](const PendingNotification& p) {
            heard.push_back("delivered " + std::to_string(p.Serial()));
        });
        manager->LocalNotificationExpired().Add([this](const PendingNotification& p) {
            heard.push_back("expired " + std::to_string(p.Serial()));
        });
    }

    // Schedules through the fixture's manager and hands back the pending entry, whose serial
    // identifies the notice even when it has no id. An empty id is passed on as it is.
    std::shared_ptr<PendingNotification> Schedule(std::optional<int32_t> id, std::string title = "t") {
        GameNotification n = manager->CreateNotification();
        n.Title = std::move(title);
        n.Id = id;
        return manager->ScheduleNotification(n);
    }

    Testing::TempDataFolder data;
    Testing::SteppedLoop loop;
    // Reads as null once the object is destroyed, which the destroy test relies on. The plain
    // manager pointer below gets no such reset, so it must not be used after that.
    Ref<SceneObject> object;
    LocalNotificationsManager* manager = nullptr;
    std::vector<std::string> heard;
};

TEST_F(LocalNotificationsTest, ANoticeWithThePendingIdOfAnotherReplacesIt) {
    const struct Row {
        const char* what;
        std::optional<int32_t> first, second;
        // Replacement needs both notices to have an id and the ids to be equal. Two notices
        // without an id do not count as equal, so both stay.
        bool replaced;
    } rows[] = {
        {"the same id", 7, 7, true},
        {"other ids", 7, 8, false},
        {"no ids", std::nullopt, std::nullopt, false},
        {"an id, then none", 7, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what the row before left pending. Without it the two notices with ids 7 and 8
        // from the second row would still be listed in the third, giving four serials where two
        // are expected.
        for (const auto& p : NotificationsStandIn::Pending()) NotificationsStandIn::Expire(p->Serial());
        auto first = Schedule(row.first, "first");
        auto second = Schedule(row.second, "second");
        ASSERT_TRUE(first && second);
        // With ids 7 and 7 just the second serial remains. In the other rows both remain, in the
        // order they were scheduled.
        const auto expected = row.replaced ? std::vector<int64_t>{second->Serial()}
                                           : std::vector<int64_t>{first->Serial(), second->Serial()};
        EXPECT_EQ(Serials(NotificationsStandIn::Pending()), expected);
        // The last record belongs to the second schedule call. It names the serial of the notice
        // it pushed out, and has no such part when nothing was replaced.
        const std::string line = CallLines("notifications").back();
        EXPECT_EQ(line.find(" replaces=" + std::to_string(first->Serial())) != std::string::npos,
                  row.replaced)
            << line;
    }
}

TEST_F(LocalNotificationsTest, CancelTakesOnlyThePendingNoticeWithThatId) {
    // The notice without an id is there to show that cancelling by number passes it over.
    auto one = Schedule(1), two = Schedule(2), none = Schedule(std::nullopt);
    manager->CancelNotification(2);
    EXPECT_EQ(Serials(NotificationsStandIn::Pending()),
              (std::vector<int64_t>{one->Serial(), none->Serial()}));
    manager->CancelNotification(99);
    EXPECT_EQ(NotificationsStandIn::Pending().size(), 2u) << "an id nobody holds cancels nothing";
    const auto lines = CallLines("notifications");
    // Both cancel calls are recorded, so the one for id 2 is next to last and the one for id 99 is
    // last. The record gives the serial of the cancelled notice, not its id, or "none" when there
    // was no match.
    EXPECT_EQ(lines[lines.size() - 2],
              "notifications cancel id=2 cancelled=" + std::to_string(two->Serial()));
    EXPECT_EQ(lines.back(), "notifications cancel id=99 cancelled=none");
}

TEST_F(LocalNotificationsTest, DeliveredNoticesAreDisplayedUntilDismissedAndExpiredOnesAreGone) {
    auto a = Schedule(1), b = Schedule(2), c = Schedule(3);
    EXPECT_TRUE(NotificationsStandIn::Deliver(a->Serial()));
    // Expiring takes b out of the pending list at once, which is why delivering it on the next
    // line returns false and adds no third report below.
    EXPECT_TRUE(NotificationsStandIn::Expire(b->Serial()));
    EXPECT_FALSE(NotificationsStandIn::Deliver(b->Serial())) << "no longer pending";
    // The lists change inside the call, but the managers' reports wait for the loop. Nothing may
    // be heard until the step.
    EXPECT_TRUE(heard.empty());
    loop.Step();
    EXPECT_EQ(heard, (std::vector<std::string>{"delivered " + std::to_string(a->Serial()),
                                               "expired " + std::to_string(b->Serial())}));
    // After the step each notice is in its own state: a has moved from pending to displayed, b is
    // in neither list, and c is still pending.
    EXPECT_EQ(Serials(NotificationsStandIn::Displayed()), (std::vector<int64_t>{a->Serial()}));
    EXPECT_EQ(Serials(NotificationsStandIn::Pending()), (std::vector<int64_t>{c->Serial()}));

    manager->DismissAllNotifications();
    EXPECT_TRUE(NotificationsStandIn::Displayed().empty());
    EXPECT_EQ(NotificationsStandIn::Pending().size(), 1u) << "dismissing leaves what is pending";
    // The number is how many notices were on display when the call came, here just a, and not what
    // is left afterwards.
    EXPECT_EQ(CallLines("notifications").back(), "notifications dismiss_all displayed=1");
}

TEST_F(LocalNotificationsTest, AManagerWhoseObjectIsDestroyedHearsNothingWhileTheNoticesStay) {
    // A second manager on its own object acts as the control: it shows that the report was really
    // sent, so silence in the fixture's list means the destroyed manager was left out.
    auto* other = SceneObject::Create("second")->AddComponent<LocalNotificationsManager>();
    other->Initialize({{"channel_id", "Default Game Channel", "Generic notifications"}});
    int otherHeard = 0;
    other->LocalNotificationDelivered().Add([&](const PendingNotification&) { ++otherHeard; });

    auto early = Schedule(1), late = Schedule(2);
    NotificationsStandIn::Deliver(early->Serial());
    // Destroyed after the event, before its report: the report must not reach it.
    Object::Destroy(object.Get());
    // The report for the early notice goes out in this step. It reaches the second manager and
    // raises its count to 1, while the fixture's handlers stay silent.
    loop.Step();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(otherHeard, 1) << "a live manager still hears it";

    // Confirms that the object is really gone before the second half, which covers an event raised
    // after the destruction rather than before it.
    ASSERT_EQ(object.Get(), nullptr);
    NotificationsStandIn::Deliver(late->Serial());
    loop.Step();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(otherHeard, 2);
    EXPECT_EQ(NotificationsStandIn::Displayed().size(), 2u) << "the phone keeps what it showed";
}

TEST_F(LocalNotificationsTest, TheRecordNamesEveryFieldOfAScheduledNotice) {
    GameNotification n = manager->CreateNotification();
    n.Title = "Boltwick needs you!";
    n.Body = "Come back";
    // The arguments run year, month, day, while the record prints month, day, year, so 2 January
    // 2000 at ten appears as 01/02/2000 10:00:00.
    n.DeliveryTime = DateTime(2000, 1, 2, 10, 0, 0, DateTimeKind::Local);
    n.SmallIcon = "icon_0";
    n.LargeIcon = "icon_1";
    // The largest value an int32_t can hold, so the id is checked at the top of its range both in
    // the record and in the lookup by id.
    n.Id = 2147483647;
    auto entry = manager->ScheduleNotification(n);
    entry->SetReschedule(false);
    EXPECT_FALSE(entry->Reschedule());
    entry->SetReschedule(true);
    // The lookup sees the value set through the returned entry, so a change made after scheduling
    // takes effect on the pending notice itself.
    EXPECT_TRUE(NotificationsStandIn::PendingWithId(2147483647)->Reschedule())
        << "the entry is the pending one";

    const auto lines = CallLines("notifications");
    // One line from the Initialize in the fixture, one from scheduling and one for each of the two
    // SetReschedule calls.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "notifications initialize channels=1 ids=\"channel_id\"");
    EXPECT_EQ(
        lines[1],
        "notifications schedule serial=1 id=2147483647 title=\"Boltwick needs you!\" body=\"Come back\" "
        "delivery=\"01/02/2000 10:00:00\" small_icon=\"icon_0\" large_icon=\"icon_1\"");
    EXPECT_EQ(lines[2], "notifications reschedule serial=1 value=false");
    EXPECT_EQ(NotificationsStandIn::Channels().at(0).Description, "Generic notifications");
}

TEST_F(LocalNotificationsTest, ScheduleBeforeInitializeIsRefusedWithAnError) {
    Testing::LogCapture log;
    // The fixture's own manager is already initialized, yet this new one is refused. Being
    // initialized is a state of each manager and is not shared between them.
    auto* fresh = SceneObject::Create("fresh")->AddComponent<LocalNotificationsManager>();
    // The refusal is a null result and a logged error, not an exception, so callers have to check
    // the pointer before they use the entry.
    EXPECT_EQ(fresh->ScheduleNotification(fresh->CreateNotification()), nullptr);
    EXPECT_EQ(log.Count(LogType::Error, "before Initialize"), 1);
    EXPECT_TRUE(NotificationsStandIn::Pending().empty());
}

}  // namespace
}  // namespace Engine
