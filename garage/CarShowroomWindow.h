#pragma once
// The showroom window (screen 22): the car on show's brand, name, price, subscribers and stats,
// its place in the catalogue, stepping to the next or previous car, buying it, going back; and,
// once, the review popup that gives a free car for rating the game.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/reactive/Disposable.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "garage/CarStatsView.h"
#include "garage/model/ICar.h"
#include "shell/ReviewPopup.h"
#include "ui_framework/glue/UIIDs.h"
#include "ui_framework/screens/ScreenSettings.h"
#include "ui_framework/screens/Window.h"

namespace Boltwick::Garage {

class CarShowroomWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    bool DontHideIfNotForeground() const override { return true; }
    Halcyra::UI::WindowPriority Priority() const override { return priority_; }
    bool IsPopup() const override { return isPopup_; }
    void SetPriority(Halcyra::UI::WindowPriority value) { priority_ = value; }
    void SetIsPopup(bool value) { isPopup_ = value; }

    // The car to show; none leaves the texts as they are.
    std::shared_ptr<ICar> Current;
    bool IsDisableBuy = false;
    // Each may be empty.
    std::function<void()> BackAction;
    std::function<void()> MainButtonAction;
    std::function<void()> NextCarAction;
    std::function<void()> PreviousCarAction;

private:
    Halcyra::UI::WindowPriority priority_ = Halcyra::UI::WindowPriority::Foreground;
    bool isPopup_ = false;
};

class CarShowroomWindow : public Halcyra::UI::Window<CarShowroomWindowSettings> {
public:
    // The stored flag that the free review car was taken.
    static constexpr const char* ReviewCarKey = "IsGetReviewCar";
    // The catalogue car given for a rating.
    static constexpr std::int32_t ReviewCarId = 5;

    CarShowroomWindow() { SetDontHideIfNotForeground(true); }
    // A copy shares no subscription of the original.
    CarShowroomWindow(const CarShowroomWindow& other);

    std::uint16_t Id() const override { return ::UI::ScreenId(::UI::UIIDs::CarShowroomWindow); }
    // The next and previous buttons follow the showroom's spawn lock; the review popup is hidden.
    void Initialize() override;
    void Setup(std::shared_ptr<CarShowroomWindowSettings> newSettings) override;
    void ShowCar(const std::shared_ptr<ICar>& car);

    // Editor-set; additionalInfoLabel may be missing.
    Engine::Ref<CarStatsView> carStatsView;
    Engine::Ref<Engine::Text> brandNameLabel;
    Engine::Ref<Engine::Text> carNameLabel;
    Engine::Ref<Engine::Text> priceLabel;
    Engine::Ref<Engine::Text> subscribersLabel;
    Engine::Ref<Engine::Text> additionalInfoLabel;
    Engine::Ref<Engine::Button> backButton;
    Engine::Ref<Engine::Button> mainButton;
    Engine::Ref<Engine::Button> previousCarButton;
    Engine::Ref<Engine::Button> nextCarButton;
    // Shown and hidden here directly, not through the window layer.
    Engine::Ref<Review::ReviewPopup> reviewPopup;

protected:
    void OnDestroy() override;

private:
    void OnRate();
    void HideReviewPopup();

    Engine::Subscription _allowToChoose;
};

}  // namespace Boltwick::Garage
