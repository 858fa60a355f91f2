/*
 * Turns localization keys into the finished texts of notices: each method looks its text up by
 * key, and Message then fills in the arguments. A null car or tuning item gives an empty string,
 * so the result can be passed on as a format argument without a check.
 */
#include "shell/NotificationTexts.h"

#include "engine/base/Log.h"
#include "shell/LocalizationExtensions.h"
#include "tuning/model/TuningStepExtensions.h"

namespace Boltwick::Notifications {

using Localization::LocalizationExtensions;

std::string NotificationTexts::Message(std::string_view key, std::initializer_list<Engine::FormatArg> args) {
    const std::string format = LocalizationExtensions::Localize(key);
    try {
        // Numbers follow the device's culture. Catching the error here means a bad translation
        // costs only the filled-in values, not the whole notice, and the warning names the key to
        // correct.
        return Engine::FormatList(Engine::NumberCulture::Device, format, args);
    } catch (const Engine::FormatError& e) {
        Engine::Log::Warning(std::string("[Notifications] the text of \"") + std::string(key) +
                             "\" cannot be filled: " + e.what());
        return format;
    }
}

std::string NotificationTexts::BrandName(const Garage::ICar* car) {
    if (car == nullptr) return {};
    const auto brand = car->Brand();
    return brand ? LocalizationExtensions::Localize(brand->Name()) : std::string();
}

std::string NotificationTexts::CarName(const Garage::ICar* car) {
    return car ? LocalizationExtensions::Localize(car->Name()) : std::string();
}

std::string NotificationTexts::TuningJobName(const std::shared_ptr<Tuning::ITuning>& tuning) {
    if (tuning == nullptr) return {};
    const auto step = Tuning::Extensions::TuningStepExtensions::GetParentTuningStep(tuning);
    return LocalizationExtensions::Localize(step ? step->Name() : tuning->Name());
}

}  // namespace Boltwick::Notifications
