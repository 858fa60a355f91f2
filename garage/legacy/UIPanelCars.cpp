/*
 * Pages through a copy of the owned-car ids taken once at Start, so later changes to the
 * controller's list do not appear here. The click handlers move currentCarIndex, and Show draws
 * the picture and the count.
 */
#include "garage/legacy/UIPanelCars.h"

#include <string>

#include "garage/legacy/GarageController.h"

void UIPanelCars::Start() {
    GarageController* controller = GarageController::Instance();
    cars = controller != nullptr ? controller->GetCars() : std::vector<std::int32_t>{};
    currentCarIndex = 0;
    // This is -1 for an empty list; the clicks then return early and Show(0) draws nothing.
    maxCarIndex = static_cast<int>(cars.size()) - 1;
    Show(currentCarIndex);
}

void UIPanelCars::LeftClick() {
    if (cars.empty()) return;
    // With three cars, a left click at index 0 goes to 2.
    currentCarIndex = currentCarIndex <= 0 ? maxCarIndex : currentCarIndex - 1;
    Show(currentCarIndex);
}

void UIPanelCars::RightClick() {
    if (cars.empty()) return;
    currentCarIndex = currentCarIndex >= maxCarIndex ? 0 : currentCarIndex + 1;
    Show(currentCarIndex);
}

void UIPanelCars::Show(int index) {
    if (index < 0 || index >= static_cast<int>(cars.size())) return;
    const std::int32_t car = cars[static_cast<std::size_t>(index)];
    // Stays null for an id outside carSprites, which clears the previous picture.
    Engine::Sprite* sprite = nullptr;
    if (car >= 0 && car < static_cast<std::int32_t>(carSprites.size())) sprite = carSprites[static_cast<std::size_t>(car)].Get();
    if (auto* image = carImage.Get()) image->SetSprite(sprite);
    if (auto* text = carText.Get())
        text->SetText(std::to_string(currentCarIndex + 1) + " / " + std::to_string(cars.size()));
}
