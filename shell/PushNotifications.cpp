/*
 * Keeps one notification manager for the engine context and sends every notice of the game through
 * it. The start-up hook creates the manager and subscribes to focus changes; from then on each
 * change runs FocusRoutine, which ends by renewing the comeback reminder. Work-done notices take
 * the shorter path from ScheduleNotification to SendNotification, where both kinds meet. Every use
 * looks the manager up again and copes with its absence.
 */
#include "shell/PushNotifications.h"

#include "engine/base/Application.h"
#include "engine/base/Clock.h"
#include "engine/base/ContextLocal.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaitables.h"

namespace Boltwick::PushNotifications {

using Engine::Services::GameNotification;
using Engine::Services::GameNotificationChannel;
using Engine::Services::LocalNotificationsManager;
using Engine::Services::PendingNotification;

namespace {

struct PushState {
    Engine::Ref<LocalNotificationsManager> manager;
    // Awaited again at every focus gain; each await is a fresh wait for the next frame.
    Engine::NextFrame oneFrameDelay;
};

PushState& State() { return Engine::ContextLocal<PushState>(); }

}  // namespace

void Push::RegisterStartupHook() {
    Engine::SceneManager::AddStartupHook(&Push::Initialize);
}

void Push::Initialize() {
    Engine::SceneObject* object = Engine::SceneObject::Create("LocalNotificationsManager").Get();
    // The reminder follows every focus change of the run, whichever scene is loaded.
    Engine::SceneObject::DontDestroyOnLoad(object);
    auto* manager = object->AddComponent<LocalNotificationsManager>();
    State().manager = manager;
    // The listeners are attached before the manager's Initialize, so nothing it may raise from
    // there on is missed.
    manager->LocalNotificationDelivered().Add([](const PendingNotification&) {});
    manager->LocalNotificationExpired().Add(&Push::OnExpired);
    Engine::Application::FocusChanged().Add([](bool hasFocus) { FocusRoutine(hasFocus).Forget(); });
    manager->Initialize({GameNotificationChannel{CHANNEL_ID, CHANNEL_NAME, CHANNEL_DESCRIPTION}});
}

LocalNotificationsManager* Push::Manager() {
    return State().manager.Get();
}

bool Push::ru() {
    return Engine::Application::DeviceLanguage() == Engine::SystemLanguage::Russian;
}

Engine::Task<void> Push::FocusRoutine(bool hasFocus) {
    if (hasFocus) {
        // Only a focus gain waits; a loss goes straight on to the reminder without giving up the
        // frame.
        co_await State().oneFrameDelay;
        // The manager is looked up after the wait, since its object can be gone by the time the
        // routine resumes.
        if (auto* manager = Manager()) manager->DismissAllNotifications();
    }
    ScheduleOnExit();
}

void Push::ScheduleOnExit() {
    // The pending reminder is cancelled first, so its fixed id stands for one notice with the
    // newest due time: focus lost at 10:00 makes it due at 10:00 the next day, and a return at
    // 18:00 moves it to 18:00 the next day.
    if (auto* manager = Manager()) manager->CancelNotification(BE_BACK_NOTIFICATION_ID);
    const Engine::DateTime due = Engine::Clock::Now().AddSeconds(BE_BACK_NOTIFICATION_DELAY_SECONDS);
    if (ru())
        SendNotification("Boltwick нуждается в вас!", "Вас давно не было в гараже. Сотрудники скучают по вам!", due,
                         BE_BACK_NOTIFICATION_ID, false);
    else
        SendNotification("Boltwick needs you!",
                         "You haven't been in the garage for a long time. Employees miss you!", due,
                         BE_BACK_NOTIFICATION_ID, false);
}

void Push::ScheduleNotification(const std::string& title, const std::string& body, Engine::DateTime deliveryTime) {
    // Without an id the notification keeps the one CreateNotification gave it, so several
    // work-done notices do not replace each other through a shared id set here.
    SendNotification(title, body, deliveryTime, std::nullopt, true);
}

void Push::SendNotification(const std::string& title, const std::string& body, Engine::DateTime deliveryTime,
                            std::optional<std::int32_t> id, bool reschedule) {
    auto* manager = Manager();
    if (manager == nullptr) {
        Engine::Log::Warning("[Push] no notification manager: the notice \"" + title + "\" is not scheduled");
        return;
    }
    GameNotification notification = manager->CreateNotification();
    notification.Title = title;
    notification.Body = body;
    notification.DeliveryTime = deliveryTime;
    notification.SmallIcon = SMALL_ICON;
    notification.LargeIcon = LARGE_ICON;
    if (id) notification.Id = *id;
    // The result can be empty, and then there is no pending entry to carry the flag.
    if (auto pending = manager->ScheduleNotification(notification)) pending->SetReschedule(reschedule);
}

void Push::OnExpired(const PendingNotification& notification) {
    // An expired reminder starts the next 24 h; an expired work-done notice has no follow-up here.
    if (notification.Notification().Id == BE_BACK_NOTIFICATION_ID) ScheduleOnExit();
}

}  // namespace Boltwick::PushNotifications
