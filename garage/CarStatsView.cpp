/*
 * Turns a CarStats value into label texts and slider positions. Bind keeps a copy in Model, writes
 * the texts at once and starts a short tween for each slider towards value / maximum. The helpers
 * above it do the formatting and skip labels and sliders that are not alive, so a screen may leave
 * some of them unset.
 */
#include "garage/CarStatsView.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/extensions/TweenExtensions.h"
#include "shell/LocalizationExtensions.h"

namespace Boltwick::Garage {

using Halcyra::Extensions::TweenExtensions;
using Localization::LocalizationExtensions;

namespace {

constexpr float SliderTime = 0.2f;

// The drive type's enumerator name is its key in the string table; an unknown value has none.
const char* DriveTypeKey(DriveType type) {
    // There is no default case: a value outside the enumerators reaches the nullptr below, which
    // Bind turns into an empty label.
    switch (type) {
        case DriveType::None: return "None";
        case DriveType::FrontWheel: return "FrontWheel";
        case DriveType::RearWheel: return "RearWheel";
        case DriveType::FourWheel: return "FourWheel";
    }
    return nullptr;
}

std::string OneDecimal(float value) {
    // The longest float has 39 digits before the point, so 64 characters hold any value with its
    // sign and decimal. 3.46 becomes "3.5".
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(value));
    return buffer;
}

// A whole number, halves away from zero.
std::string Whole(float value) {
    // 1250.5 becomes "1251".
    const long long rounded = std::llround(static_cast<double>(value));
    return std::to_string(rounded);
}

// An empty maximum gives an empty slider rather than a division by zero.
float Fraction(float value, float maxValue) {
    // The result is not clamped: 6 of 12 gives 0.5, while 15 of 12 gives 1.25.
    return maxValue != 0.0f ? value / maxValue : 0.0f;
}

void SetText(const Engine::Ref<Engine::Text>& label, std::string text) {
    if (label.IsAlive()) label->SetText(std::move(text));
}

void MoveSlider(const Engine::Ref<Engine::Slider>& slider, float value) {
    // OutBack runs slightly past the target before it settles there.
    if (slider.IsAlive()) TweenExtensions::SetValueSmooth(slider.Get(), value, SliderTime, Engine::Ease::OutBack);
}

}  // namespace

void CarStatsView::Bind(const CarStats& stats) {
    Model = stats;
    if (driveTypeLabel.IsAlive()) {
        const char* key = DriveTypeKey(stats.DriveType);
        driveTypeLabel->SetText(key != nullptr ? LocalizationExtensions::Localize(key) : std::string());
    }
    SetText(massLabel, Whole(stats.Mass));
    SetText(accelerationValue, OneDecimal(stats.Acceleration));
    SetText(maxSpeedValue, OneDecimal(stats.MaxSpeed));
    SetText(controllsValue, OneDecimal(stats.Controlls));
    MoveSlider(accelerationSlider, Fraction(stats.Acceleration, stats.AccelerationMaxValue));
    MoveSlider(maxSpeedSlider, Fraction(stats.MaxSpeed, stats.MaxSpeedMaxValue));
    MoveSlider(controllsSlider, Fraction(stats.Controlls, stats.ControllsMaxValue));
}

}  // namespace Boltwick::Garage
