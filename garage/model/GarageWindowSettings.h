#pragma once
// What opens the garage window (screen 1): the owned instance to preview. The menu's screen
// controller builds it, so it lives with the garage's model.
#include <cstdint>
#include <string>

#include "ui_framework/screens/ScreenSettings.h"

namespace Boltwick::Garage {

class GarageWindowSettings : public Halcyra::UI::IWindowSettings {
public:
    // Kept on screen when another window comes to the front.
    GarageWindowSettings() : dontHideIfNotForeground_(true) {}
    explicit GarageWindowSettings(std::int32_t choosedCarInstanceId) : ChoosedCarInstanceId(choosedCarInstanceId) {}

    bool DontHideIfNotForeground() const override { return dontHideIfNotForeground_; }
    Halcyra::UI::WindowPriority Priority() const override { return priority_; }
    bool IsPopup() const override { return isPopup_; }
    void SetDontHideIfNotForeground(bool value) { dontHideIfNotForeground_ = value; }
    void SetPriority(Halcyra::UI::WindowPriority value) { priority_ = value; }
    void SetIsPopup(bool value) { isPopup_ = value; }

    std::int32_t ChoosedCarInstanceId = 0;
    // Carried, not shown.
    std::string AdditionalInfo;

private:
    bool dontHideIfNotForeground_ = false;
    Halcyra::UI::WindowPriority priority_ = Halcyra::UI::WindowPriority::Foreground;
    bool isPopup_ = false;
};

}  // namespace Boltwick::Garage
