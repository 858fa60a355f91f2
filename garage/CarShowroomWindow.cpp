/*
 * Fills the showroom screen from a settings object. Initialize ties the stepping buttons to the
 * model's lock; Setup installs the button callbacks and hands the current car to ShowCar, which
 * can also be called alone to change the car. ShowCar decides whether the review popup appears.
 * Its rate action leads to OnRate, which asks for the free car and stores the flag that ShowCar
 * reads next time.
 */
#include "garage/CarShowroomWindow.h"

#include <string>
#include <utility>

#include "career/model/GameBalance.h"
#include "framework/collections/CollectionsExtensions.h"
#include "framework/core/Core.h"
#include "framework/events/EventsExtensions.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/storage/Storage.h"
#include "garage/CarShowroomEntry.h"
#include "garage/model/DataCarShowroom.h"
#include "garage/model/GarageEvents.h"
#include "shell/LocalizationExtensions.h"
#include "shell/ReviewEvents.h"

namespace Boltwick::Garage {

using ::Extensions::ButtonExtensions;
using Halcyra::Extensions::CollectionsExtensions;
using Halcyra::Extensions::EventsExtensions;
using Localization::LocalizationExtensions;

namespace {

void SetText(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (label.IsAlive()) label->SetText(std::move(text));
}

}  // namespace

// The references are copied by hand, so a new editor-set field must be added here too or the copy
// starts without it. _allowToChoose is not in the list and stays empty until the copy runs
// Initialize.
CarShowroomWindow::CarShowroomWindow(const CarShowroomWindow& other)
    : Halcyra::UI::Window<CarShowroomWindowSettings>(other),
      carStatsView(other.carStatsView),
      brandNameLabel(other.brandNameLabel),
      carNameLabel(other.carNameLabel),
      priceLabel(other.priceLabel),
      subscribersLabel(other.subscribersLabel),
      additionalInfoLabel(other.additionalInfoLabel),
      backButton(other.backButton),
      mainButton(other.mainButton),
      previousCarButton(other.previousCarButton),
      nextCarButton(other.nextCarButton),
      reviewPopup(other.reviewPopup) {}

void CarShowroomWindow::Initialize() {
    Window::Initialize();
    // Dropping the old subscription first lets Initialize run again without leaving two handlers
    // on the same buttons.
    _allowToChoose.Dispose();
    _allowToChoose = {};
    if (Halcyra::Core::Instance() != nullptr) {
        if (auto* data = Halcyra::Core::Get<DataCarShowroom>()) {
            Engine::Ref<Engine::Component> self(this);
            _allowToChoose = data->IsAllowToChoose.Subscribe([this, self](const bool& allowed) {
                // The Ref is tested before any member is touched, because the raw this would
                // dangle once the window is gone.
                if (!self) return;
                if (nextCarButton.IsAlive()) nextCarButton->SetInteractable(allowed);
                if (previousCarButton.IsAlive()) previousCarButton->SetInteractable(allowed);
            });
        }
    }
    // The embedded popup belongs to no layer, so nothing else initializes it.
    if (reviewPopup.IsAlive()) reviewPopup->Initialize();
    HideReviewPopup();
}

void CarShowroomWindow::OnDestroy() {
    _allowToChoose.Dispose();
    Window::OnDestroy();
}

// newSettings must not be null: its fields are read without a check.
void CarShowroomWindow::Setup(std::shared_ptr<CarShowroomWindowSettings> newSettings) {
    Window::Setup(newSettings);
    ButtonExtensions::SetOnClick(backButton.Get(), newSettings->BackAction);
    ButtonExtensions::SetOnClick(mainButton.Get(), newSettings->MainButtonAction);
    ButtonExtensions::SetOnClick(nextCarButton.Get(), newSettings->NextCarAction);
    ButtonExtensions::SetOnClick(previousCarButton.Get(), newSettings->PreviousCarAction);
    if (mainButton.IsAlive()) mainButton->SetInteractable(!newSettings->IsDisableBuy);
    ShowCar(newSettings->Current);
}

void CarShowroomWindow::ShowCar(const std::shared_ptr<ICar>& car) {
    // Without a car nothing changes, the popup's state included.
    if (car == nullptr) return;

    // Only car 5 with the flag still false brings up the popup: car 4 hides it, and so does car 5
    // once the flag is true. Storage is read only when the id matches.
    if (car->Id() != ReviewCarId || Framework::Data::Storage::LoadBool(ReviewCarKey, false)) {
        HideReviewPopup();
    } else if (reviewPopup.IsAlive()) {
        auto settings = std::make_shared<Review::ReviewPopupSettings>();
        Engine::Ref<Engine::Component> self(this);
        settings->OnRateAction = [this, self] {
            if (self) OnRate();
        };
        reviewPopup->Show(std::move(settings), true);
    }

    if (additionalInfoLabel.IsAlive()) {
        auto* data = Halcyra::Core::Instance() != nullptr ? Halcyra::Core::Get<DataCarShowroom>() : nullptr;
        if (data != nullptr) {
            // The place comes from the model, not from the car argument, so CurrentCar must
            // already be the car on show. An index of 2 among 12 cars reads 3/12.
            const int position = CollectionsExtensions::IndexOf(data->Cars, data->CurrentCar);
            additionalInfoLabel->SetText(std::to_string(position + 1) + "/" + std::to_string(data->Cars.size()));
        }
    }

    const auto brand = car->Brand();
    // A car without a brand clears the label, so the previous car's brand does not stay on screen.
    SetText(brandNameLabel, brand != nullptr ? LocalizationExtensions::Localize(brand->Name()) : std::string());
    SetText(carNameLabel, LocalizationExtensions::Localize(car->Name()));
    SetText(priceLabel, std::to_string(car->Price()));
    SetText(subscribersLabel, std::to_string(car->Subscribers()));

    if (carStatsView.IsAlive()) {
        CarStats stats;
        stats.DriveType = car->DriveType();
        stats.EnginePower = car->EnginePower();
        stats.Mass = car->Mass();
        stats.Acceleration = car->Acceleration();
        // The maximums come from GameBalance rather than from the car, so different cars are drawn
        // on one scale.
        stats.AccelerationMaxValue = Career::GameBalance::AccelerationMaxValue();
        stats.MaxSpeed = car->Speed();
        stats.MaxSpeedMaxValue = Career::GameBalance::MaxSpeedMaxValue();
        stats.Controlls = car->Breaks();
        stats.ControllsMaxValue = Career::GameBalance::ControllsMaxValue();
        carStatsView->Bind(stats);
    }
}

void CarShowroomWindow::OnRate() {
    // The callback captures nothing and sends with a null sender, since it can run after a backend
    // answer, when this window may be gone. CarsManagingSystem calls it only after a successful
    // purchase, not when it pays out the price.
    EventsExtensions::SendGlobalEvent(this, AddFreeCarEvent{ReviewCarId, [](std::int32_t instanceId) {
                                                               EventsExtensions::SendGlobalEvent(
                                                                   nullptr, PreviewCarEvent{instanceId});
                                                               LeaveCarShowroom();
                                                           }});
    EventsExtensions::SendGlobalEvent(this, Review::ReviewShowEvent{});
    Framework::Data::Storage::SaveBool(ReviewCarKey, true);
    HideReviewPopup();
}

void CarShowroomWindow::HideReviewPopup() {
    if (reviewPopup.IsAlive()) reviewPopup->Hide(true);
}

}  // namespace Boltwick::Garage
