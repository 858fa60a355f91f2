/*
 * Turns the start of a shooting or an editing into a phone notice due when that stage should be
 * over. Activate and Deactivate bound the time in which the two global events are heard, and each
 * handler checks its own switch, then hands localized texts and a due time to Push. The switch is
 * read once, at the start of the stage, so turning it later does not touch a notice already
 * scheduled.
 */
#include "shell/PushGameVideoSystem.h"

#include "engine/base/Clock.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "shell/LocalizationExtensions.h"
#include "shell/NotificationTexts.h"
#include "shell/PushNotifications.h"

namespace Boltwick::PushNotifications {

using namespace ContentMaking;
using namespace Localization::Literals;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Localization::LocalizationExtensions;
using Notifications::NotificationTexts;

void PushGameVideoSystem::OnAwake() {
    auto* data = Core::Get<DataLocalPushNotifications>();
    // Locking the weak pointer gives shared ownership, so the switches stay readable here as long
    // as this system holds them.
    _data = data ? data->weak_from_this().lock() : nullptr;
}

void PushGameVideoSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<GameVideoShootingStartEvent>(this);
    EventsExtensions::ListenGlobalEvent<GameVideoEditingStartEvent>(this);
}

void PushGameVideoSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<GameVideoShootingStartEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<GameVideoEditingStartEvent>(this);
}

void PushGameVideoSystem::handleCallback(GameVideoShootingStartEvent arguments) {
    // Missing switch data counts as "not disabled": the notice is still scheduled, and only a set
    // switch or an event without a video stops it.
    if ((_data && _data->IsShootingDoneDisabled.Value()) || arguments.Value == nullptr) return;
    Push::ScheduleNotification(LocalizationExtensions::Localize("video_shooting_finished"_loc),
                               NotificationTexts::Message("video_is_ready_for_editing"_loc,
                                                          {LocalizationExtensions::Localize(arguments.Value->Name())}),
                               Engine::Clock::Now().AddSeconds(arguments.Value->ShootingDuration()));
}

void PushGameVideoSystem::handleCallback(GameVideoEditingStartEvent arguments) {
    if ((_data && _data->IsEditingDoneDisabled.Value()) || arguments.Value == nullptr) return;
    Push::ScheduleNotification(LocalizationExtensions::Localize("video_editing_is_complete"_loc),
                               NotificationTexts::Message("video_is_ready_for_publishing"_loc,
                                                          {LocalizationExtensions::Localize(arguments.Value->Name())}),
                               Engine::Clock::Now().AddSeconds(arguments.Value->EditingDuration()));
}

}  // namespace Boltwick::PushNotifications
