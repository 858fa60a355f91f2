/*
 * Drives the garage screen's buttons and labels from shared data and global events. Initialize
 * hooks up the buttons and takes the data components; Show fills the window and starts listening,
 * while Hide and OnDestroy stop it. Clicks mostly send an event or a menu state, and a
 * PreviewCarEvent refills the window through ShowCar. ShowCar normally ends in CheckCarTuning,
 * which the two tuning events also call on their own, so the race button follows the running
 * tuning. A sale passes a confirmation popup, then the backend request, and only then becomes a
 * local sale event.
 */
#include "garage/GarageWindow.h"

#include <exception>
#include <string>
#include <utility>

#include "backend/Api.h"
#include "career/model/CareerEvents.h"
#include "career/model/GameBalance.h"
#include "engine/base/Log.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/Task.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/ButtonExtensions.h"
#include "garage/CarShowroomEntry.h"
#include "garage/InfoNotices.h"
#include "garage/PreviewCarEvents.h"
#include "garage/SystemData.h"
#include "garage/model/CarsExtensions.h"
#include "garage/model/GarageData.h"
#include "shell/LocalizationExtensions.h"
#include "shell/MenuState.h"
#include "shell/TuningData.h"
#include "tuning/model/DataTuning.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/widgets/ConfirmPopup.h"

namespace Boltwick::Garage {

using namespace Localization::Literals;
using Extensions::CarsExtensions;
using Halcyra::Extensions::EventsExtensions;
using Localization::LocalizationExtensions;
using Systems::FetchFromCore;

namespace {

// The value shown when there is no scene to price the car in.
constexpr std::int32_t kFallbackCarCost = 65000;

template <class E>
void Send(const void* sender, E event) {
    EventsExtensions::SendGlobalEvent(sender, std::move(event));
}

void SetMenuState(const void* sender, Menu::MenuStates state) { Send(sender, Menu::SetMenuStateEvent{state}); }

// An unset reference is skipped, so optional buttons need no check at the call.
void SetInteractable(const Engine::Ref<Engine::Button>& button, bool value) {
    if (auto* b = button.Get()) b->SetInteractable(value);
}

// The track packs again a moment later: the first request may come while the menu still changes.
Engine::Task<void> RepeatTracksPacks() {
    co_await Engine::Delay(0.01f, Engine::TimeClock::Scaled);
    // The null sender keeps this coroutine independent of the window, which may be gone when the
    // delay ends.
    SetMenuState(nullptr, Menu::MenuStates::TracksPacks);
}

// The backend sale of a car the player owns; the money is paid and the car removed only once the
// request has gone through.
Engine::Task<void> SellCar(std::int32_t soldId, std::shared_ptr<ICar> car, std::int32_t value) {
    // The parameters are taken by value because they must live in the coroutine's frame across the
    // await. A failed request ends here, before any sale event is sent.
    try {
        co_await Backend::Api::SellCarAsync(soldId);
    } catch (const std::exception& e) {
        Engine::Log::Error("[GarageWindow] the car " + std::to_string(soldId) + " was not sold: " + e.what());
        co_return;
    }
    Career::SellProductEvent sale;
    sale.Product = car;
    sale.CustomPrice = value;
    sale.CurrencyType = Career::CurrencyType::Soft;
    // Captures just the id, so it can run without the window. The sold car's removal is sent
    // before the first remaining owned car is previewed; with no car left no preview is sent, but
    // the menu still goes to Garage.
    sale.OnDone = [soldId] {
        Send(nullptr, RemoveCarEvent{soldId});
        auto* cars = Halcyra::Core::Get<DataCars>();
        if (cars != nullptr && cars->Owned.Count() > 0) Send(nullptr, PreviewCarEvent{cars->Owned.PairAt(0).first});
        SetMenuState(nullptr, Menu::MenuStates::Garage);
    };
    Send(nullptr, std::move(sale));
}

}  // namespace

// The private members keep their defaults. Copying _listening as true would make the copy's first
// Listen(true) return without registering anything. A new editor-set reference has to be added to
// this list by hand, or copies leave it empty.
GarageWindow::GarageWindow(const GarageWindow& other)
    : Window<GarageWindowSettings>(other),
      tuningButton(other.tuningButton),
      sellCarButton(other.sellCarButton),
      sellCarText(other.sellCarText),
      startRaceButton(other.startRaceButton),
      startRaceText(other.startRaceText),
      dealershipButton(other.dealershipButton),
      teamButton(other.teamButton),
      garagesButton(other.garagesButton),
      viewButton(other.viewButton),
      carStatsView(other.carStatsView),
      chooseItemSimpleWidget(other.chooseItemSimpleWidget),
      additionalInfoLabel(other.additionalInfoLabel) {}

void GarageWindow::Initialize() {
    Window<GarageWindowSettings>::Initialize();
    // An exception in here is logged and skips the rest of the block, but the stat components
    // below are still fetched. DataCar comes first because the subscription further down needs it.
    try {
        _dataCar = FetchFromCore<DataCar>();
        Engine::Ref<Engine::Component> self(this);
        if (auto* b = sellCarButton.Get())
            ::Extensions::ButtonExtensions::SetOnClick(b, [self, this] {
                if (self) Sell();
            });
        if (auto* b = garagesButton.Get())
            b->OnClick().AddListener([this] { SetMenuState(this, Menu::MenuStates::Garages); });
        if (auto* b = dealershipButton.Get()) b->OnClick().AddListener([] { EnterCarShowroom(); });
        if (auto* b = teamButton.Get())
            b->OnClick().AddListener([this] {
                auto* menu = Halcyra::Core::Get<Menu::DataMenuState>();
                // With the staff screen already open, a second click sends nothing.
                if (menu != nullptr && menu->State.Value() == Menu::MenuStates::Employers) return;
                SetMenuState(this, Menu::MenuStates::Employers);
            });
        if (auto* b = tuningButton.Get())
            b->OnClick().AddListener([this] { SetMenuState(this, Menu::MenuStates::Tuning); });
        if (auto* b = startRaceButton.Get()) b->OnClick().AddListener([this] { StartRace(); });
        // Both stepping buttons follow this flag together. The subscription is kept in
        // _disposables, so it ends with OnDestroy and not with Hide.
        if (_dataCar != nullptr)
            _disposables.Add(_dataCar->IsAllowToChoose.Subscribe([this, self](const bool& allowed) {
                if (!self) return;
                if (auto* chooser = chooseItemSimpleWidget.Get()) {
                    if (auto* b = chooser->PreviousButton()) b->SetInteractable(allowed);
                    if (auto* b = chooser->NextButton()) b->SetInteractable(allowed);
                }
            }));
        if (auto* chooser = chooseItemSimpleWidget.Get())
            chooser->InitActions([this] { Send(this, ChoosePreviousCarEvent{}); },
                                 [this] { Send(this, ChooseNextCarEvent{}); });
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("[GarageWindow] set-up went wrong: ") + e.what());
    }
    _maxSpeed = FetchFromCore<Game::DataMaxSpeed>();
    _acceleration = FetchFromCore<Game::DataAcceleration>();
    _controlls = FetchFromCore<Game::DataControlls>();
    _maxSpeedBonus = FetchFromCore<Game::DataMaxSpeedBonus>();
    _accelerationBonus = FetchFromCore<Game::DataAccelerationBonus>();
    _controllsBonus = FetchFromCore<Game::DataControllsBonus>();
}

void GarageWindow::Setup(std::shared_ptr<GarageWindowSettings> newSettings) {
    // The id is read before the move, which leaves newSettings null. The settings must not be null
    // here.
    const std::int32_t id = newSettings->ChoosedCarInstanceId;
    Window<GarageWindowSettings>::Setup(std::move(newSettings));
    Send(this, PreviewCarEvent{id});
}

void GarageWindow::Show(std::shared_ptr<GarageWindowSettings> newSettings, bool animate) {
    Window<GarageWindowSettings>::Show(std::move(newSettings), animate);
    // Filled directly from DataCar, since preview events sent before Listen(true) below do not
    // reach this window. Without DataCar it shows the empty garage.
    ShowCar(_dataCar != nullptr ? _dataCar->Car.Value() : nullptr);
    Listen(true);
}

void GarageWindow::Hide(bool animate) {
    Window<GarageWindowSettings>::Hide(animate);
    Listen(false);
}

void GarageWindow::OnDestroy() {
    // Covers a window destroyed while still shown. After a Hide this call does nothing.
    Listen(false);
    _disposables.Dispose();
    Window<GarageWindowSettings>::OnDestroy();
}

void GarageWindow::Listen(bool on) {
    // Makes repeated calls harmless: Hide followed by OnDestroy unregisters once, and two Shows in
    // a row register once.
    if (on == _listening) return;
    _listening = on;
    if (on) {
        EventsExtensions::ListenGlobalEvent<PreviewCarEvent>(this);
        EventsExtensions::ListenGlobalEvent<Tuning::CurrentTuningsListUpdatedEvent>(this);
        EventsExtensions::ListenGlobalEvent<Tuning::ItemReadyEvent>(this);
    } else {
        EventsExtensions::UnlistenGlobalEvent<PreviewCarEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<Tuning::CurrentTuningsListUpdatedEvent>(this);
        EventsExtensions::UnlistenGlobalEvent<Tuning::ItemReadyEvent>(this);
    }
}

void GarageWindow::handleCallback(PreviewCarEvent arguments) {
    // An id that matches no car gives null, and ShowCar then shows the empty garage.
    ShowCar(CarsExtensions::GetCarWithThisInstanceId(arguments.InstanceId));
}

void GarageWindow::handleCallback(Tuning::CurrentTuningsListUpdatedEvent) { CheckCarTuning(); }

void GarageWindow::handleCallback(Tuning::ItemReadyEvent) { CheckCarTuning(); }

// Fills the window from the top down, and each part stands without the others. The passed car
// supplies names, power and mass, while the id, price and performance values come from the Core's
// components, so those must already belong to the same car.
void GarageWindow::ShowCar(const std::shared_ptr<ICar>& car) {
    const bool hasCar = car != nullptr;
    SetInteractable(tuningButton, hasCar);
    SetInteractable(sellCarButton, hasCar);
    SetInteractable(startRaceButton, hasCar);

    auto* core = Halcyra::Core::Instance();
    auto* dataCar = core != nullptr ? Halcyra::Core::Get<DataCar>() : nullptr;
    if (auto* t = sellCarText.Get()) {
        const std::int32_t cost =
            dataCar != nullptr ? CarsExtensions::GetCarCost(dataCar->InstanceId) : CarsExtensions::GetCarCost(kFallbackCarCost);
        t->SetText(LocalizationExtensions::Localize("sell"_loc) + "\n" + std::to_string(cost) + " <sprite index=0>");
    }
    // Without the tuning processes the place label, stats, names and race text keep their last
    // content; the buttons and the sale text above are already updated.
    if (core == nullptr || Halcyra::Core::Get<Tuning::DataCurrentCarTuningProcesses>() == nullptr) return;

    auto* cars = Halcyra::Core::Get<DataCars>();
    const int owned = cars != nullptr ? cars->Owned.Count() : 0;
    if (auto* t = additionalInfoLabel.Get()) {
        if (hasCar) {
            // The index counts from zero and the label from one: index 0 of 5 owned cars reads
            // "1/5". With DataCar absent the -1 turns into "0/5".
            const int index = cars != nullptr && dataCar != nullptr ? cars->Owned.IndexOfKey(dataCar->InstanceId) : -1;
            t->SetText(std::to_string(index + 1) + "/" + std::to_string(owned));
        } else {
            t->SetText("--/" + std::to_string(owned));
        }
    }

    if (auto* view = carStatsView.Get()) {
        CarStats stats;
        auto* tuning = Halcyra::Core::Get<Tuning::DataTuning>();
        // The drive type in DataTuning wins over the car's own, even when no car is passed. With
        // neither, it is None.
        stats.DriveType = tuning != nullptr ? tuning->DriveType : hasCar ? car->DriveType() : DriveType::None;
        stats.EnginePower = hasCar ? car->EnginePower() : 0;
        stats.Mass = hasCar ? car->Mass() : 0;
        // The installed tuning's bonuses on top of the car's own stats.
        const auto value = [](const auto& data) { return data != nullptr ? data->Value : 0.0f; };
        // A missing component counts as zero: 6.0 with a bonus of 0.5 gives 6.5, and 6.0 when
        // there is no bonus component.
        stats.Acceleration = value(_acceleration) + value(_accelerationBonus);
        stats.MaxSpeed = value(_maxSpeed) + value(_maxSpeedBonus);
        stats.Controlls = value(_controlls) + value(_controllsBonus);
        stats.AccelerationMaxValue = Career::GameBalance::AccelerationMaxValue();
        stats.MaxSpeedMaxValue = Career::GameBalance::MaxSpeedMaxValue();
        stats.ControllsMaxValue = Career::GameBalance::ControllsMaxValue();
        view->Bind(stats);
    }

    if (auto* chooser = chooseItemSimpleWidget.Get()) {
        // Bind also runs without a car, then with both names at their defaults. A car lacking a
        // brand or a name leaves just that one unset, so no empty key is localized.
        ChooseItemSimpleWidgetSettings names;
        if (hasCar && car->Brand() != nullptr && !car->Brand()->Name().empty())
            names.FirstName = LocalizationExtensions::Localize(car->Brand()->Name());
        if (hasCar && !car->Name().empty()) names.SecondName = LocalizationExtensions::Localize(car->Name());
        chooser->Bind(std::move(names));
    }
    CheckCarTuning();
}

// Tells three cases apart: no list leaves the button as it is, a list with entries changes just
// the text, and an empty list sets both text and state.
void GarageWindow::CheckCarTuning() {
    auto* processes = Halcyra::Core::Instance() != nullptr ? Halcyra::Core::Get<Tuning::DataCurrentCarTuningProcesses>() : nullptr;
    if (processes == nullptr || processes->CurrentTunings == nullptr) return;
    // The button is not disabled while tuning runs, so a click still reaches StartRace, which
    // explains the refusal.
    if (!processes->CurrentTunings->empty()) {
        if (auto* t = startRaceText.Get()) t->SetText(LocalizationExtensions::Localize("start_race_blocked"_loc));
        return;
    }
    // Decided by DataCar's car, not by the one passed to ShowCar; as ShowCar's last step this
    // overrides the state it set at its start.
    SetInteractable(startRaceButton, _dataCar != nullptr && _dataCar->Car.Value() != nullptr);
    if (auto* t = startRaceText.Get()) t->SetText(LocalizationExtensions::Localize("start_race"_loc));
}

void GarageWindow::StartRace() {
    auto* processes = Halcyra::Core::Get<Tuning::DataCurrentCarTuningProcesses>();
    // A race needs a list that exists and is empty. Missing tuning data is refused just like a
    // running tuning.
    if (processes != nullptr && processes->CurrentTunings != nullptr && processes->CurrentTunings->empty()) {
        // The car is chosen before the menu moves on to the tracks. Without DataCar the id sent is
        // 0.
        Send(this, ChooseCarEvent{_dataCar != nullptr ? _dataCar->InstanceId : 0});
        SetMenuState(this, Menu::MenuStates::TracksPacks);
        RepeatTracksPacks().Forget();
        return;
    }
    ShowRefusalNotice(this, "car_unavailable_temporary"_loc, "car_unavailable_temporary_descr"_loc);
}

void GarageWindow::Sell() {
    auto settings = std::make_shared<::UI::Panels::ConfirmPopupSettings>();
    settings->Text = LocalizationExtensions::Localize("you_sure"_loc);
    settings->FirstButtonText = LocalizationExtensions::Localize("no"_loc);
    settings->SecondButtonText = LocalizationExtensions::Localize("yes"_loc);
    Engine::Ref<Engine::Component> self(this);
    // Only the second button, "yes", gets an action. The reference is tested when it is clicked,
    // so a popup that outlives the window sells nothing.
    settings->SeconButtonAction = [self, this] {
        if (self) ConfirmSell();
    };
    ::UI::Extensions::UIExtensions::ShowScreen(this, ::UI::UIIDs::ConfirmPanel, std::move(settings));
}

void GarageWindow::ConfirmSell() {
    if (_dataCar == nullptr) return;
    // Copied once, so the lookup, the price and the backend request all use the same id even if
    // the preview changes during the request.
    const std::int32_t soldId = _dataCar->InstanceId;
    // The previewed id need not be an owned car: then there is nothing to sell.
    auto car = CarsExtensions::GetCarWithThisInstanceId(soldId);
    if (car == nullptr) {
        Engine::Log::Warning("[GarageWindow] no owned car " + std::to_string(soldId) + " to sell");
        return;
    }
    // Priced at the click, for the car the player agreed to sell.
    SellCar(soldId, std::move(car), CarsExtensions::GetCarCost(soldId)).Forget();
}

}  // namespace Boltwick::Garage
