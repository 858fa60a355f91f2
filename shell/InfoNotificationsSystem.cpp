/*
 * Turns money, purchase, level, tuning and video events into toasts. A handler checks that its
 * event has something to show, picks a title key, builds the message with NotificationTexts and
 * passes both to Show with an icon. Show is the single way out: it sends a
 * ShowInfoNotificationEvent and leaves the display to whoever listens for it. Only the lack of
 * money uses the cross icon; the other toasts use the tick. Activate and Deactivate must name the
 * same events.
 */
#include "shell/InfoNotificationsSystem.h"

#include <memory>
#include <string>

#include "career/model/Employer.h"
#include "framework/assets/SpriteLibraryExtensions.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/ICar.h"
#include "garage/model/IGarage.h"
#include "shell/LocalizationExtensions.h"
#include "shell/NotificationTexts.h"
#include "shell/NotificationsEvents.h"

namespace Boltwick::Notifications {

using namespace Localization::Literals;
using Halcyra::Core;
using Halcyra::Extensions::EventsExtensions;
using AssetLibraries::SpriteAssetsId;
using Localization::LocalizationExtensions;

namespace {

// The title arrives as a key and is localized here, while the message is taken as finished text
// and passed on unchanged. Passing a finished title would send it through localization a second
// time.
void Show(const std::string& titleKey, std::string message, SpriteAssetsId icon) {
    ShowInfoNotificationEvent toast;
    toast.Title = LocalizationExtensions::Localize(titleKey);
    // The message is a by-value parameter, so it can be moved into the event without a copy.
    toast.Message = std::move(message);
    toast.Icon = Engine::Ref<Engine::Sprite>(AssetLibraries::SpriteLibraryExtensions::GetSpriteWithThisId(icon));
    toast.Duration = 0;
    EventsExtensions::SendGlobalEvent(nullptr, std::move(toast));
}

// The specialization's enumeration name, which is its key.
std::string SpecializationKey(Career::EmployerSpecialization specialization) {
    using S = Career::EmployerSpecialization;
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a new specialization. Until it gets a case here, its number serves as the key, and the
    // caller localizes that like any other.
    switch (specialization) {
        case S::None:
            return "None"_loc;
        case S::CarMechanic:
            return "CarMechanic"_loc;
        case S::CarPainter:
            return "CarPainter"_loc;
        case S::CarElectrician:
            return "CarElectrician"_loc;
        case S::Operator:
            return "Operator"_loc;
        case S::Director:
            return "Director"_loc;
    }
    // A value no enumerator names is written as its number.
    return std::to_string(static_cast<std::int32_t>(specialization));
}

}  // namespace

// An event type added here also needs its handler and a matching line in Deactivate; otherwise the
// system stays subscribed after it is switched off.
void InfoNotificationsSystem::Activate() {
    EventsExtensions::ListenGlobalEvent<Career::NotEnoughMoneyEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::ProductBuyedEvent>(this);
    EventsExtensions::ListenGlobalEvent<Career::LevelUpEvent>(this);
    EventsExtensions::ListenGlobalEvent<Tuning::ItemReadyEvent>(this);
    EventsExtensions::ListenGlobalEvent<ContentMaking::GameVideoShootingDoneEvent>(this);
    EventsExtensions::ListenGlobalEvent<ContentMaking::GameVideoEditingDoneEvent>(this);
}

void InfoNotificationsSystem::Deactivate() {
    EventsExtensions::UnlistenGlobalEvent<Career::NotEnoughMoneyEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::ProductBuyedEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Career::LevelUpEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<Tuning::ItemReadyEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<ContentMaking::GameVideoShootingDoneEvent>(this);
    EventsExtensions::UnlistenGlobalEvent<ContentMaking::GameVideoEditingDoneEvent>(this);
}

void InfoNotificationsSystem::handleCallback(Career::NotEnoughMoneyEvent arguments) {
    // Every type other than Soft takes the hard currency texts, so a third currency would need its
    // own branch.
    const bool soft = arguments.Type == Career::CurrencyType::Soft;
    // The values fill the message in the order given: the target amount, then what the player has.
    // For Soft with a target of 500 and 120 in hand, the title key is not_enough_soft_currency and
    // the message soft_currency_required gets 500 and 120.
    Show(soft ? "not_enough_soft_currency"_loc : "not_enough_hard_currency"_loc,
         NotificationTexts::Message(soft ? "soft_currency_required"_loc : "hard_currency_required"_loc,
                                    {arguments.TargetCurrency, arguments.PlayerCurrency}),
         SpriteAssetsId::CrossCircleIcon);
}

void InfoNotificationsSystem::handleCallback(Career::ProductBuyedEvent arguments) {
    // A reference is enough, because the event was passed by value and holds the product until the
    // handler returns. The raw pointers from the casts below rely on the same lifetime.
    const auto& product = arguments.Value;
    // The sender can mark a purchase as silent; such a purchase, or one without a product, shows
    // no toast.
    if (arguments.WithoutNotification || product == nullptr) return;
    constexpr SpriteAssetsId done = SpriteAssetsId::DoneCircleIcon;
    // The product's kind is found by trying one interface after another, and the first match wins.
    // A product that implements two of them gets the text of the earlier one, so the order
    // matters. One that implements none of the five passes through without a toast.
    if (const auto* car = dynamic_cast<const Garage::ICar*>(product.get())) {
        Show("new_car"_loc,
             NotificationTexts::Message("car_purchased"_loc,
                                        {NotificationTexts::BrandName(car), NotificationTexts::CarName(car)}),
             done);
    } else if (const auto* equipment = dynamic_cast<const Garage::IGarageEquipment*>(product.get())) {
        // The equipment's name is a key and is localized before it goes into the message; its
        // level goes in as it is.
        Show("new_equipment"_loc,
             NotificationTexts::Message("you_earned_equipment"_loc,
                                        {LocalizationExtensions::Localize(equipment->Name()), equipment->EquipmentLevel()}),
             done);
    } else if (const auto* garage = dynamic_cast<const Garage::IGarage*>(product.get())) {
        Show("garage_buyed"_loc, NotificationTexts::Message("you_have_new_garage"_loc, {garage->CarSlotsCount()}), done);
    } else if (const auto* employee = dynamic_cast<const Career::IEmployer*>(product.get())) {
        // Two lookups feed this message, first the specialization and then the employee's name.
        // Swapping them would put each into the other's place in the text.
        Show("new_employee"_loc,
             NotificationTexts::Message("employee_hired"_loc,
                                        {LocalizationExtensions::Localize(SpecializationKey(employee->Specialization())),
                                         LocalizationExtensions::Localize(employee->Name())}),
             done);
    } else if (const auto* tuning = dynamic_cast<const Tuning::ITuning*>(product.get())) {
        Show("new_item"_loc,
             NotificationTexts::Message("tuning_buyed"_loc, {LocalizationExtensions::Localize(tuning->Name())}), done);
    }
}

void InfoNotificationsSystem::handleCallback(Career::LevelUpEvent) {
    // The level after the gain: the level system hears the event first.
    const auto* level = Core::Get<Career::DataLevel>();
    // Without level data there is no number to put in the message, so the toast is dropped.
    if (level == nullptr) return;
    Show("new_level"_loc, NotificationTexts::Message("congrats_level"_loc, {level->Level.Value()}),
         SpriteAssetsId::DoneCircleIcon);
}

void InfoNotificationsSystem::handleCallback(Tuning::ItemReadyEvent arguments) {
    // The cast keeps shared ownership, since TuningJobName is handed the pointer itself and not a
    // raw one. An item that is null or no tuning gives null here and ends the handler.
    auto tuning = std::dynamic_pointer_cast<Tuning::ITuning>(arguments.Item);
    if (tuning == nullptr) return;
    // The event names the car only by its instance id. The result is kept in a local so that the
    // raw pointers taken from it stay valid while the message is built.
    const auto car = Garage::Extensions::CarsExtensions::GetCarWithThisInstanceId(arguments.CarInstanceId);
    Show("tuning_is_finished"_loc,
         NotificationTexts::Message("upgrade_is_finished"_loc,
                                    {NotificationTexts::BrandName(car.get()), NotificationTexts::CarName(car.get()),
                                     NotificationTexts::TuningJobName(tuning)}),
         SpriteAssetsId::DoneCircleIcon);
}

void InfoNotificationsSystem::handleCallback(ContentMaking::GameVideoShootingDoneEvent arguments) {
    // The video's name is read from the event's value, so an event without one has nothing to
    // announce.
    if (arguments.Value == nullptr) return;
    Show("video_shooting_finished"_loc,
         NotificationTexts::Message("video_is_ready_for_editing"_loc,
                                    {LocalizationExtensions::Localize(arguments.Value->Name())}),
         SpriteAssetsId::DoneCircleIcon);
}

void InfoNotificationsSystem::handleCallback(ContentMaking::GameVideoEditingDoneEvent arguments) {
    if (arguments.Value == nullptr) return;
    // Differs from the shooting toast only in its two keys: a video that has been shot is ready
    // for editing, one that has been edited is ready for publishing.
    Show("video_editing_is_complete"_loc,
         NotificationTexts::Message("video_is_ready_for_publishing"_loc,
                                    {LocalizationExtensions::Localize(arguments.Value->Name())}),
         SpriteAssetsId::DoneCircleIcon);
}

}  // namespace Boltwick::Notifications
