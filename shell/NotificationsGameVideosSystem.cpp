/*
 * Rebuilds the notification list from the content-making data when a video changes stage. Refresh
 * clears the list and sends one NotificationAddEvent per video: those in editing first, then the
 * shot ones, then those being shot. A published video instead adds a single notice to what is
 * there. Nothing here inserts into the list; that is left to the listener of the add event, and
 * the numbering in NextId counts on it having stored one notice before the next is made.
 */
#include "shell/NotificationsGameVideosSystem.h"

#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "shell/LocalizationExtensions.h"
#include "shell/NotificationsEvents.h"

namespace Boltwick::Notifications {

using namespace ContentMaking;
using namespace Localization::Literals;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Localization::LocalizationExtensions;

void NotificationsGameVideosSystem::OnAwake() {
    // Core hands out a raw pointer; locking its weak pointer gives this system a share in the
    // ownership, so the data stays alive as long as the system holds it.
    auto* data = Core::Get<DataNotifications>();
    _data = data ? data->weak_from_this().lock() : nullptr;
    auto* contentMaking = Core::Get<DataContentMaking>();
    _contentMaking = contentMaking ? contentMaking->weak_from_this().lock() : nullptr;
}

void NotificationsGameVideosSystem::OnStart() { Refresh(); }

// Each subscription needs its counterpart in Deactivate, so a new event has to be added to both
// lists.
void NotificationsGameVideosSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<GameVideoShootingStartEvent>(this);
    EventsExtensions::ListenGlobalEvent<GameVideoShootingDoneEvent>(this);
    EventsExtensions::ListenGlobalEvent<GameVideoEditingStartEvent>(this);
    EventsExtensions::ListenGlobalEvent<GameVideoEditingDoneEvent>(this);
    EventsExtensions::ListenGlobalEvent<GameVideoPublishingDoneEvent>(this);
    EventsExtensions::ListenGlobalEvent<GameVideoListUpdatedEvent>(this);
}

void NotificationsGameVideosSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<GameVideoShootingStartEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GameVideoShootingDoneEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GameVideoEditingStartEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GameVideoEditingDoneEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GameVideoPublishingDoneEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GameVideoListUpdatedEvent>(this);
}

// These events serve only as signals. Their contents are ignored because Refresh reads every stage
// again from the data.
void NotificationsGameVideosSystem::handleCallback(GameVideoShootingStartEvent) { Refresh(); }
void NotificationsGameVideosSystem::handleCallback(GameVideoShootingDoneEvent) { Refresh(); }
void NotificationsGameVideosSystem::handleCallback(GameVideoEditingStartEvent) { Refresh(); }
void NotificationsGameVideosSystem::handleCallback(GameVideoEditingDoneEvent) { Refresh(); }
void NotificationsGameVideosSystem::handleCallback(GameVideoListUpdatedEvent) { Refresh(); }

// Does not refresh, since Refresh knows no published stage and would clear this notice; the next
// Refresh does remove it. The rewards come from DataContentMaking, not from the event, so they
// must be stored there before the event is sent.
void NotificationsGameVideosSystem::handleCallback(GameVideoPublishingDoneEvent arguments) {
    if (!_data || !arguments.Value) return;
    const std::int32_t money = _contentMaking ? _contentMaking->MoneyReward : 0;
    const std::int32_t subscribers = _contentMaking ? _contentMaking->SubscribersReward : 0;
    Generate(arguments.Value, "video_published"_loc, NotificationType::GameVideoPublished, money, subscribers);
}

// An empty list gives 1. If 2 is removed from entries 1, 2 and 3, the count of 2 makes the search
// start at 3, which is in use, so the result is 4.
std::int32_t NotificationsGameVideosSystem::NextId(const DataNotifications& data) {
    const auto& map = data.Notifications;
    // Counted from the entry count, as a refresh numbers its notices; an id in use is skipped, so
    // a notice made after a removal never overwrites a live entry.
    auto id = static_cast<std::uint16_t>(map.Count() + 1);
    // The 16-bit id wraps from 65535 to 0, and the limit of 65536 tries ends the loop even if
    // every id is taken.
    for (int tried = 0; tried <= UINT16_MAX && map.IndexOfKey(id) >= 0; ++tried) ++id;
    return id;
}

void NotificationsGameVideosSystem::Refresh() {
    if (!_data) return;
    // Cleared before the content-making data is tested, so old notices vanish even without it.
    // Starting from an empty list also restarts the numbering: one video in editing, two shot and
    // one being shot get 1, 2, 3 and 4.
    _data->Notifications.Clear();
    if (!_contentMaking) return;
    // Copies: a listener of the add events may change the stages meanwhile.
    const auto editing = _contentMaking->InEditing;
    const auto pull = _contentMaking->ShootedVideosPull;
    const auto shooting = _contentMaking->InShooting;
    for (int i = 0; i < editing.Count(); ++i)
        Generate(editing.Keys()[static_cast<std::size_t>(i)], "video_is_editing"_loc,
                 NotificationType::GameVideoEditing);
    for (const auto& video : pull) Generate(video, "video_shooting_done"_loc, NotificationType::GameVideoShooted);
    for (int i = 0; i < shooting.Count(); ++i)
        Generate(shooting.Keys()[static_cast<std::size_t>(i)], "video_is_shooting"_loc,
                 NotificationType::GameVideoShooting);
}

void NotificationsGameVideosSystem::Generate(const std::shared_ptr<IGameVideo>& video, const std::string& titleKey,
                                             NotificationType type, std::int32_t moneyReward,
                                             std::int32_t subscribersReward) {
    // A null video is skipped without using up an id, as NextId is called only after this check.
    if (!_data || !video) return;
    // The stage text becomes the title and the video's localized name the message.
    auto notification = std::make_shared<GameVideoNotification>(
        NextId(*_data), LocalizationExtensions::Localize(titleKey), LocalizationExtensions::Localize(video->Name()),
        video->Id(), type, moneyReward, subscribersReward);
    EventsExtensions::SendGlobalEvent(this, NotificationAddEvent{std::move(notification)});
}

}  // namespace Boltwick::Notifications
