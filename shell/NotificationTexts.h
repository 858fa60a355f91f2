#pragma once
// The texts the in-game and device notifications share: a localized format filled in order, and
// the localized names of a car, its brand and a tuning job.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Format.h"
#include "garage/model/ICar.h"
#include "tuning/model/ITuning.h"

namespace Boltwick::Notifications {

class NotificationTexts {
public:
    // The localized format text of key, its placeholders filled from args in order. A text with a
    // placeholder the arguments do not fill (a table mistake) is shown unfilled, with a warning.
    static std::string Message(std::string_view key, std::initializer_list<Engine::FormatArg> args);
    // The car's localized brand name; empty without a car or a brand.
    static std::string BrandName(const Garage::ICar* car);
    // The car's localized name; empty without a car.
    static std::string CarName(const Garage::ICar* car);
    // The localized name of the step that offers the item, or of the item itself when no step
    // does; empty without an item.
    static std::string TuningJobName(const std::shared_ptr<Tuning::ITuning>& tuning);
};

}  // namespace Boltwick::Notifications
