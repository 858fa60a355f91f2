/*
 * Answers the start of a tuning job with a phone notice that names the brand, the car and the job.
 * The event supplies the job and its duration, while the car is the one chosen in DataCar when the
 * event arrives. Events are heard only between Activate and Deactivate.
 */
#include "shell/PushTuningSystem.h"

#include "engine/base/Clock.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "garage/model/DataCar.h"
#include "shell/LocalizationExtensions.h"
#include "shell/NotificationTexts.h"
#include "shell/PushNotifications.h"

namespace Boltwick::PushNotifications {

using namespace Localization::Literals;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using Notifications::NotificationTexts;

void PushTuningSystem::OnAwake() {
    auto* data = Core::Get<DataLocalPushNotifications>();
    _data = data ? data->weak_from_this().lock() : nullptr;
}

void PushTuningSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Tuning::TuningStartedEvent>(this);
}

void PushTuningSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Tuning::TuningStartedEvent>(this);
}

void PushTuningSystem::handleCallback(Tuning::TuningStartedEvent arguments) {
    // Without the switch data the notice is treated as enabled.
    if (_data && _data->IsTuningReadyDisabled.Value()) return;
    const auto* dataCar = Core::Get<Garage::DataCar>();
    if (dataCar == nullptr) return;
    // The local copy of the pointer keeps the car for all the name lookups below.
    const auto car = dataCar->Car.Value();
    if (car == nullptr) return;
    // The due time counts from the handling of the event: a Duration of 600 handled at 12:00 gives
    // 12:10.
    Push::ScheduleNotification(
        Localization::LocalizationExtensions::Localize("tuning_is_finished"_loc),
        NotificationTexts::Message("upgrade_is_finished"_loc,
                                   {NotificationTexts::BrandName(car.get()), NotificationTexts::CarName(car.get()),
                                    NotificationTexts::TuningJobName(arguments.Tuning)}),
        Engine::Clock::Now().AddSeconds(arguments.Duration));
}

}  // namespace Boltwick::PushNotifications
