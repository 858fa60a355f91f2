// The card rows of GarageEquipmentExtensions: they need the game's string table, which the garage
// model cannot reach.
#include <string>

#include "engine/base/Format.h"
#include "garage/model/GarageEquipmentExtensions.h"
#include "shell/LocalizationExtensions.h"

namespace Boltwick::Garage::Extensions {

namespace {

using namespace Localization::Literals;
using Localization::LocalizationExtensions;

::UI::CustomPropertySettings Row(float bonus, const std::string& key) {
    return {std::string(), Engine::FloatToText(bonus) + "% " + LocalizationExtensions::Localize(key)};
}

}  // namespace

std::vector<::UI::CustomPropertySettings> GarageEquipmentExtensions::GetInfoProperties(
    const IGarageEquipment* equipment) {
    std::vector<::UI::CustomPropertySettings> rows;
    if (equipment == nullptr) return rows;
    if (const float bonus = equipment->EngineTransmissionTuningSpeedBonus(); bonus > 0) {
        rows.push_back(Row(bonus, "engine_tuning_speed_bonus"_loc));
        rows.push_back(Row(bonus, "transmission_tuning_speed_bonus"_loc));
    }
    if (const float bonus = equipment->SuspensionBreaksTuningSpeedBonus(); bonus > 0) {
        rows.push_back(Row(bonus, "suspension_tuning_speed_bonus"_loc));
        rows.push_back(Row(bonus, "brakes_tuning_speed_bonus"_loc));
    }
    if (const float bonus = equipment->SubscribersPerRaceBonus(); bonus > 0)
        rows.push_back(Row(bonus, "subscribers_gain_bonus"_loc));
    return rows;
}

}  // namespace Boltwick::Garage::Extensions
