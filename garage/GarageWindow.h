#pragma once
// The garage window (screen 1): the player's main screen over the preview car. It shows the car's
// names, stats and sale value and the car's place among the owned ones, steps through the owned
// cars, sells the car, starts a race, and leads to tuning, the staff, the garages and the showroom.
#include <cstdint>
#include <memory>

#include "engine/core/Object.h"
#include "engine/reactive/Disposable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/events/IListen.h"
#include "garage/CarStatsView.h"
#include "garage/ChooseItemSimpleWidget.h"
#include "garage/model/DataCar.h"
#include "garage/model/GarageEvents.h"
#include "garage/model/GarageWindowSettings.h"
#include "garage/model/ICar.h"
#include "racing/model/CarStatsData.h"
#include "racing/model/RaceSceneData.h"
#include "tuning/model/DataCurrentCarTuningProcesses.h"
#include "tuning/model/TuningEvents.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Garage {

class GarageWindow : public Halcyra::UI::Window<GarageWindowSettings>,
                     public Halcyra::IListen<PreviewCarEvent>,
                     public Halcyra::IListen<Tuning::CurrentTuningsListUpdatedEvent>,
                     public Halcyra::IListen<Tuning::ItemReadyEvent> {
public:
    using Window<GarageWindowSettings>::Show;

    GarageWindow() = default;
    // A copy shares the editor's parts, not the original's listeners or data.
    GarageWindow(const GarageWindow& other);

    // Editor-set; the optional ones may be left empty.
    Engine::Ref<Engine::Button> tuningButton;
    Engine::Ref<Engine::Button> sellCarButton;  // optional
    Engine::Ref<Engine::Text> sellCarText;      // optional
    Engine::Ref<Engine::Button> startRaceButton;
    Engine::Ref<Engine::Text> startRaceText;
    Engine::Ref<Engine::Button> dealershipButton;
    Engine::Ref<Engine::Button> teamButton;
    Engine::Ref<Engine::Button> garagesButton;
    // No behaviour attached.
    Engine::Ref<Engine::Button> viewButton;
    Engine::Ref<CarStatsView> carStatsView;
    Engine::Ref<ChooseItemSimpleWidget> chooseItemSimpleWidget;
    Engine::Ref<Engine::Text> additionalInfoLabel;  // optional

    uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::GarageWindow); }
    void Initialize() override;
    void Show(std::shared_ptr<GarageWindowSettings> newSettings, bool animate) override;
    void Hide(bool animate) override;
    // Previews the car of the settings.
    void Setup(std::shared_ptr<GarageWindowSettings> newSettings) override;

    // Fills the window for this car (none: the empty garage).
    void ShowCar(const std::shared_ptr<ICar>& car);
    // The race button's text (and, with nothing running, its state) from the running tuning.
    void CheckCarTuning();

    void handleCallback(PreviewCarEvent arguments) override;
    void handleCallback(Tuning::CurrentTuningsListUpdatedEvent arguments) override;
    void handleCallback(Tuning::ItemReadyEvent arguments) override;

    // The buttons' actions.
    void Sell();
    void StartRace();

protected:
    void OnDestroy() override;

private:
    void Listen(bool on);
    // After the player said yes: the sale of the previewed car.
    void ConfirmSell();

    bool _listening = false;
    Engine::CompositeDisposable _disposables;
    std::shared_ptr<DataCar> _dataCar;
    std::shared_ptr<Game::DataMaxSpeed> _maxSpeed;
    std::shared_ptr<Game::DataAcceleration> _acceleration;
    std::shared_ptr<Game::DataControlls> _controlls;
    std::shared_ptr<Game::DataMaxSpeedBonus> _maxSpeedBonus;
    std::shared_ptr<Game::DataAccelerationBonus> _accelerationBonus;
    std::shared_ptr<Game::DataControllsBonus> _controllsBonus;
};

}  // namespace Boltwick::Garage
