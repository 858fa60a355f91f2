/*
 * Dresses a list entry according to the type of its notice. InitNotificationWidgets empties the
 * entry and then spawns pooled parts into it: a progress bar, a reward row or a close button. Each
 * part is noted in the entry's Poolables, which is how the next call, or the popup's Clear, finds
 * it to give it back. Live updates run through a subscription in the caller's bag, and the close
 * button acts on the list only by sending an event.
 */
#include "shell/NotificationsUIExtensions.h"

#include <string>

#include "career/model/GameVideoExtensions.h"
#include "engine/base/DateTime.h"
#include "framework/assets/SpriteLibraryExtensions.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/factories/FactorySpawnExtenstion.h"
#include "framework/factories/ObjectsId.h"
#include "shell/GameVideoRewardWidget.h"
#include "shell/LocalizationExtensions.h"
#include "shell/NotificationsEvents.h"
#include "ui_framework/widgets/ListWidgets.h"

namespace Boltwick::Notifications {

using namespace Localization::Literals;
using AssetLibraries::SpriteAssetsId;
using Halcyra::Enums::ObjectsId;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Extensions::FactorySpawnExtenstion;
using Localization::LocalizationExtensions;
using UI::Widgets::ButtonIconWidget;
using UI::Widgets::SliderInfoWidget;

namespace {

// Sub-widgets go under the entry's content node, or directly under the entry when none is set.
Engine::Transform* ContentOf(NotificationWidget& widget) {
    if (auto* content = widget.content.Get()) return content;
    return widget.transform();
}

// Notes a poolable once even if the pool hands out the same object again, so that ClearPoolables
// does not meet it twice.
void Remember(NotificationWidget& widget, Halcyra::Entities::ScenePoolable* poolable) {
    for (const auto& held : widget.Poolables)
        if (held.Get() == poolable) return;
    widget.Poolables.emplace_back(poolable);
}

void AddCloseButton(NotificationWidget& widget, const std::shared_ptr<INotification>& notification) {
    auto* close = FactorySpawnExtenstion::Spawn<ButtonIconWidget>(&widget, ObjectsId::ButtonIconWidget, ContentOf(widget));
    if (close == nullptr) return;
    if (auto* icon = close->Icon())
        icon->SetSprite(AssetLibraries::SpriteLibraryExtensions::GetSpriteWithThisId(SpriteAssetsId::CrossIcon));
    // A weak hold: the notice is the list's, and a button kept in a pool must not keep it alive.
    std::weak_ptr<INotification> weak = notification;
    ::Extensions::ButtonExtensions::SetOnClick(close->Button(), [weak] {
        // The locked pointer travels in the event, so the notice stays alive while the handlers
        // take it out of the list. If it has already gone, the click does nothing.
        if (auto live = weak.lock()) EventsExtensions::SendGlobalEvent(nullptr, NotificationRemoveEvent{live});
    });
    Remember(widget, close);
}

void AddProgress(NotificationWidget& widget, const IGameVideoNotification& notification,
                 Engine::CompositeDisposable& bag) {
    auto* progress = FactorySpawnExtenstion::Spawn<SliderInfoWidget>(&widget, ObjectsId::SliderInfoWidget, ContentOf(widget));
    if (progress == nullptr) return;
    // Noted before the video is looked up, so a bar whose video is unknown is still given back to
    // its pool.
    Remember(widget, progress);
    // A video the catalogue does not know leaves the bar as it is.
    auto video = ContentMaking::GameVideoExtensions::GetGameVideoWithThisId(notification.VideoId());
    if (video == nullptr) return;
    Engine::Ref<SliderInfoWidget> bar(progress);
    std::weak_ptr<ContentMaking::IGameVideo> weakVideo = video;
    // The callback owns neither the bar nor the video. A strong pointer to the video, held by a
    // subscription on its own elapsed time, would keep the video alive for as long as the
    // subscription lasts.
    bag.Add(video->ElapsedTime()->Subscribe([bar, weakVideo](const float& elapsed) {
        auto* widget = bar.Get();
        auto live = weakVideo.lock();
        if (widget == nullptr || live == nullptr) return;
        // The duration is read again on each update, so a changed one takes effect at once. With
        // 30 s elapsed of 120 the slider gets 0.25; a duration of 0 gives 0 instead of a division
        // by zero.
        const float duration = live->TempDuration();
        if (auto* slider = widget->Slider()) slider->SetValue(duration > 0 ? elapsed / duration : 0.0f);
        if (auto* title = widget->TitleLabel()) title->SetText(LocalizationExtensions::Localize("time_left"_loc));
        if (auto* value = widget->ValueLabel()) value->SetText(NotificationsUIExtensions::TimeLeftText(duration, elapsed));
    }));
}

// The rewards are written once, as plain numbers, because they belong to the finished notice;
// unlike the progress bar, this row needs no subscription.
void AddReward(NotificationWidget& widget, const IGameVideoNotification& notification) {
    auto* reward =
        FactorySpawnExtenstion::Spawn<GameVideoRewardWidget>(&widget, ObjectsId::GameVideoRewardWidget, ContentOf(widget));
    if (reward == nullptr) return;
    if (auto* t = reward->titleLabel.Get()) t->SetText(LocalizationExtensions::Localize("reward"_loc));
    if (auto* t = reward->moneyRewardLabel.Get()) t->SetText(std::to_string(notification.MoneyReward()));
    if (auto* t = reward->subscribersRewardLabel.Get()) t->SetText(std::to_string(notification.SubscribersReward()));
    Remember(widget, reward);
}

}  // namespace

// The cast also covers a null notice: dynamic_cast of a null pointer gives null, so the result is
// no icon.
std::optional<AssetLibraries::SpriteAssetsId> NotificationsUIExtensions::GetNotificationIconId(const INotification* notification) {
    const auto* video = dynamic_cast<const IGameVideoNotification*>(notification);
    if (video == nullptr) return std::nullopt;
    switch (video->Type()) {
        case NotificationType::GameVideoPublishing:
        case NotificationType::GameVideoPublished:
            return SpriteAssetsId::VideoPublishedNotifyIcon;
        case NotificationType::GameVideoShooted:
            return SpriteAssetsId::VideoShootingDoneNotifyIcon;
        // Shooting and editing both end up here, as would a type added later without a case of its
        // own.
        default:
            return SpriteAssetsId::VideoShootingNotifyIcon;
    }
}

Engine::Sprite* NotificationsUIExtensions::GetNotificationIcon(const INotification* notification) {
    const auto id = GetNotificationIconId(notification);
    return id ? AssetLibraries::SpriteLibraryExtensions::GetSpriteWithThisId(*id) : nullptr;
}

// The old parts are given back before the type is checked, so a reused entry ends up bare when its
// new notice is no game-video notice. The bag is not cleared here: the caller must have ended the
// entry's earlier subscriptions, as the popup does in Clear, or an old video would go on driving a
// bar.
void NotificationsUIExtensions::InitNotificationWidgets(NotificationWidget& widget,
                                                        const std::shared_ptr<INotification>& notification,
                                                        Engine::CompositeDisposable& bag) {
    ::Extensions::PoolablesExtensions::ClearPoolables(widget.Poolables);
    const auto* video = dynamic_cast<const IGameVideoNotification*>(notification.get());
    if (video == nullptr) return;
    switch (video->Type()) {
        case NotificationType::GameVideoShooting:
        case NotificationType::GameVideoPublishing:
            AddProgress(widget, *video, bag);
            break;
        case NotificationType::GameVideoShooted:
        case NotificationType::GameVideoEditing:
            AddCloseButton(widget, notification);
            break;
        case NotificationType::GameVideoPublished:
            AddReward(widget, *video);
            AddCloseButton(widget, notification);
            break;
        default:
            break;
    }
}

// Minutes and Seconds are the components of the time span and not its totals: 3725 s left is 1 h 2
// min 5 s and gives "2:5". Fractions of a second are dropped, so 90 s with 30.5 elapsed gives
// "0:59".
std::string NotificationsUIExtensions::TimeLeftText(float durationSeconds, float elapsedSeconds) {
    const Engine::TimeSpan left = Engine::TimeSpan::FromSeconds(static_cast<double>(durationSeconds - elapsedSeconds));
    return std::to_string(left.Minutes()) + ":" + std::to_string(left.Seconds());
}

}  // namespace Boltwick::Notifications
