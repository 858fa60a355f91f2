/*
 * Schedules, cancels and dismisses local notices through the installed platform or a headless one,
 * and passes delivered and expired reports to the managers' signals. A manager has to be
 * initialised before it can schedule; that step also puts it in the piece's list, which PostReport
 * walks on the main loop. A scheduled notice becomes an entry with a serial, shared by the
 * platform and the caller. In the headless platform an entry moves from pending to displayed on
 * delivery, and simply leaves pending when it is cancelled, replaced or expired.
 */
#include "engine/services/LocalNotifications.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/ContextPart.h"
#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/services/NotificationsStandIn.h"
#include "engine/services/ServiceDetail.h"
#include "engine/services/Services.h"
#include "engine/services/ServicesPart.h"

namespace Engine::Services {
namespace {

constexpr const char* kService = "notifications";

std::string ScheduleDetail(const PendingNotification& entry) {
    const GameNotification& n = entry.Notification();
    Internal::DetailText d;
    d.Int("serial", entry.Serial());
    // The id is optional and left out when absent, so a notice with id 0 still differs from one
    // without an id.
    if (n.Id) d.Int("id", *n.Id);
    d.Text("title", n.Title).Text("body", n.Body).Text("delivery", n.DeliveryTime.ToString());
    d.Text("small_icon", n.SmallIcon).Text("large_icon", n.LargeIcon);
    return d.Take();
}

// The phone's notification service as far as the game can see it: what is pending and shown.
class HeadlessNotifications final : public INotificationsPlatform {
public:
    void Initialize(const std::vector<GameNotificationChannel>& channels) override {
        // Replaces the earlier channels instead of adding to them. The parameter hides the member,
        // hence this->.
        this->channels = channels;
        std::string ids;
        for (const auto& c : channels) ids += (ids.empty() ? "" : ",") + c.Id;
        ServiceLog::Record(kService, "initialize",
                           Internal::DetailText()
                               .Int("channels", static_cast<int64_t>(channels.size()))
                               .Text("ids", ids)
                               .Take());
    }

    // Keeps at most one pending notice per id. If serial 1 with id 7 is pending and serial 2
    // arrives with id 7, serial 1 is removed without a report and the record ends in replaces=1.
    // Notices without an id replace nothing.
    void Schedule(const std::shared_ptr<PendingNotification>& entry) override {
        std::string detail = ScheduleDetail(*entry);
        if (const auto& id = entry->Notification().Id) {
            auto same = std::find_if(pending.begin(), pending.end(),
                                     [&](const auto& p) { return p->Notification().Id == id; });
            if (same != pending.end()) {
                detail += " replaces=" + std::to_string((*same)->Serial());
                pending.erase(same);
            }
        }
        pending.push_back(entry);
        ServiceLog::Record(kService, "schedule", std::move(detail));
    }

    // Only records the change. The flag is read from the entry, so the caller has to set it first.
    void RescheduleChanged(const PendingNotification& entry) override {
        ServiceLog::Record(
            kService, "reschedule",
            Internal::DetailText().Int("serial", entry.Serial()).Bool("value", entry.Reschedule()).Take());
    }

    // Looks at pending notices only; one already displayed stays. A notice without an id matches
    // no number, and an unknown id is recorded as "none".
    void Cancel(int32_t id) override {
        Internal::DetailText d;
        d.Int("id", id);
        auto it = std::find_if(pending.begin(), pending.end(),
                               [&](const auto& p) { return p->Notification().Id == id; });
        if (it != pending.end()) {
            d.Int("cancelled", (*it)->Serial());
            pending.erase(it);
        } else {
            d.Raw("cancelled", "none");
        }
        ServiceLog::Record(kService, "cancel", d.Take());
    }

    void DismissAll() override {
        // Recorded before the clear, so that the count is the number of notices dismissed.
        ServiceLog::Record(
            kService, "dismiss_all",
            Internal::DetailText().Int("displayed", static_cast<int64_t>(displayed.size())).Take());
        displayed.clear();
    }

    // Takes the pending notice with the serial out of the list; null when there is none.
    std::shared_ptr<PendingNotification> TakePending(int64_t serial) {
        auto it = std::find_if(pending.begin(), pending.end(),
                               [&](const auto& p) { return p->Serial() == serial; });
        if (it == pending.end()) return nullptr;
        // Copied before the erase, which would otherwise invalidate the iterator and might free
        // the entry.
        std::shared_ptr<PendingNotification> entry = *it;
        pending.erase(it);
        return entry;
    }

    std::vector<GameNotificationChannel> channels;
    std::vector<std::shared_ptr<PendingNotification>> pending;
    std::vector<std::shared_ptr<PendingNotification>> displayed;
};

struct NotificationsPiece final : ContextPart {
    // Lets go of the managers when the context part stops; a report that runs afterwards finds
    // none to raise on.
    void Stop() override { managers.clear(); }

    INotificationsPlatform& Platform() { return installed ? *installed : standIn; }

    HeadlessNotifications standIn;
    std::shared_ptr<INotificationsPlatform> installed;
    // The initialised managers, in the order they were initialised.
    std::vector<Ref<LocalNotificationsManager>> managers;
    // Shared by all managers and kept outside the platforms, so swapping the platform does not
    // repeat a serial.
    int64_t nextSerial = 1;
};

NotificationsPiece* PieceOrNull() {
    return static_cast<NotificationsPiece*>(
        Engine::Detail::ServicePieceOrNull(Engine::Detail::ServicePiece::Notifications));
}
NotificationsPiece& Piece() {
    return Engine::Detail::ServicePieceOf<NotificationsPiece>(Engine::Detail::ServicePiece::Notifications);
}

// Runs from a manager's destructor, possibly when the piece no longer exists, so null is accepted.
// The comparison uses the address alone and calls nothing on the manager.
void Forget(const LocalNotificationsManager* manager) {
    NotificationsPiece* piece = PieceOrNull();
    if (!piece) return;
    std::erase_if(piece->managers, [&](const auto& ref) { return ref.Raw() == manager; });
}

// Copies the list but shares the entries: later scheduling does not alter the result, while a
// changed reschedule flag shows through it.
std::vector<std::shared_ptr<const PendingNotification>> Snapshot(
    const std::vector<std::shared_ptr<PendingNotification>>& list) {
    return {list.begin(), list.end()};
}

// Reaches the managers on the main loop; one made or destroyed meanwhile is looked at then.
void PostReport(std::shared_ptr<const PendingNotification> entry,
                Signal<const PendingNotification&> LocalNotificationsManager::*signal) {
    if (!entry) return;
    PostToMainLoop([entry = std::move(entry), signal] {
        // Looked up when the task runs, since the piece may have gone after the report was posted.
        NotificationsPiece* piece = PieceOrNull();
        if (!piece) return;
        // A copy, because a handler may initialise or destroy a manager and so change the piece's
        // list during the loop.
        const std::vector<Ref<LocalNotificationsManager>> managers = piece->managers;
        for (const auto& ref : managers) {
            LocalNotificationsManager* m = ref.Get();
            // A manager destroyed by an earlier handler in this pass is still in the copy, so each
            // one is checked just before its signal is raised.
            if (!m || !m->Initialized() || m->PendingDestroy()) continue;
            (m->*signal).Raise(*entry);
        }
    });
}

}  // namespace

void NotificationReports::Delivered(std::shared_ptr<const PendingNotification> entry) {
    PostReport(std::move(entry), &LocalNotificationsManager::delivered_);
}

void NotificationReports::Expired(std::shared_ptr<const PendingNotification> entry) {
    PostReport(std::move(entry), &LocalNotificationsManager::expired_);
}

void PendingNotification::SetReschedule(bool reschedule) {
    ENGINE_ASSERT_MAIN_THREAD("PendingNotification::SetReschedule");
    // Stored before the platform is told, because RescheduleChanged reads the value from the
    // entry. Without a piece only the flag changes.
    reschedule_ = reschedule;
    if (NotificationsPiece* piece = PieceOrNull()) piece->Platform().RescheduleChanged(*this);
}

// Repeats OnDestroy for a manager whose destructor runs without it; forgetting one twice changes
// nothing.
LocalNotificationsManager::~LocalNotificationsManager() {
    Forget(this);
}

void LocalNotificationsManager::OnDestroy() {
    Forget(this);
}

void LocalNotificationsManager::Initialize(std::vector<GameNotificationChannel> channels) {
    ENGINE_ASSERT_MAIN_THREAD("LocalNotificationsManager::Initialize");
    NotificationsPiece& piece = Piece();
    // Only the first call adds the manager. A second entry in the list would raise its signals
    // twice for one report. Later calls still pass their channels to the platform.
    if (!initialized_ && !PendingDestroy()) piece.managers.emplace_back(this);
    initialized_ = true;
    piece.Platform().Initialize(channels);
}

std::shared_ptr<PendingNotification> LocalNotificationsManager::ScheduleNotification(
    const GameNotification& notification) {
    ENGINE_ASSERT_MAIN_THREAD("LocalNotificationsManager::ScheduleNotification");
    // Both conditions are needed, because initialized_ stays true once a manager is destroyed. The
    // flag also selects which message is logged.
    if (!initialized_ || PendingDestroy()) {
        Log::Error(initialized_ ? "[Notifications] a notice scheduled on a destroyed manager was dropped"
                                : "[Notifications] a notice scheduled before Initialize was dropped");
        return nullptr;
    }
    NotificationsPiece& piece = Piece();
    // A serial is taken only once the notice is accepted, so dropped notices leave no gaps.
    auto entry = std::make_shared<PendingNotification>(notification, piece.nextSerial++);
    piece.Platform().Schedule(entry);
    return entry;
}

// Ids are shared across the context: this also cancels a notice that another manager scheduled,
// and it works before Initialize.
void LocalNotificationsManager::CancelNotification(int32_t id) {
    ENGINE_ASSERT_MAIN_THREAD("LocalNotificationsManager::CancelNotification");
    Piece().Platform().Cancel(id);
}

void LocalNotificationsManager::DismissAllNotifications() {
    ENGINE_ASSERT_MAIN_THREAD("LocalNotificationsManager::DismissAllNotifications");
    Piece().Platform().DismissAll();
}

// Neither channels nor pending notices move to the new platform. It receives channels at the next
// Initialize call on a manager.
void SetNotificationsPlatform(std::shared_ptr<INotificationsPlatform> platform) {
    ENGINE_ASSERT_MAIN_THREAD("SetNotificationsPlatform");
    Piece().installed = std::move(platform);
}

std::vector<GameNotificationChannel> NotificationsStandIn::Channels() {
    return Piece().standIn.channels;
}

std::vector<std::shared_ptr<const PendingNotification>> NotificationsStandIn::Pending() {
    return Snapshot(Piece().standIn.pending);
}

std::vector<std::shared_ptr<const PendingNotification>> NotificationsStandIn::Displayed() {
    return Snapshot(Piece().standIn.displayed);
}

std::shared_ptr<const PendingNotification> NotificationsStandIn::PendingWithId(int32_t id) {
    // The first match is the only one, because Schedule removes an earlier notice with the same
    // id.
    for (const auto& p : Piece().standIn.pending)
        if (p->Notification().Id == id) return p;
    return nullptr;
}

// The entry is in displayed before the report is posted, so a handler that reads Displayed() can
// find it. Delivering the same serial again gives false, as it is no longer pending.
bool NotificationsStandIn::Deliver(int64_t serial) {
    ENGINE_ASSERT_MAIN_THREAD("NotificationsStandIn::Deliver");
    HeadlessNotifications& standIn = Piece().standIn;
    std::shared_ptr<PendingNotification> entry = standIn.TakePending(serial);
    if (!entry) return false;
    standIn.displayed.push_back(entry);
    ServiceLog::Record(kService, "delivered", Internal::DetailText().Int("serial", serial).Take());
    NotificationReports::Delivered(entry);
    return true;
}

// Unlike a delivery, this leaves the entry in neither list; the posted report keeps it alive until
// the managers have heard it.
bool NotificationsStandIn::Expire(int64_t serial) {
    ENGINE_ASSERT_MAIN_THREAD("NotificationsStandIn::Expire");
    std::shared_ptr<PendingNotification> entry = Piece().standIn.TakePending(serial);
    if (!entry) return false;
    ServiceLog::Record(kService, "expired", Internal::DetailText().Int("serial", serial).Take());
    NotificationReports::Expired(entry);
    return true;
}

}  // namespace Engine::Services

namespace Engine::Detail {
std::unique_ptr<ContextPart> MakeNotificationsPiece() {
    return std::make_unique<Services::NotificationsPiece>();
}
}  // namespace Engine::Detail
