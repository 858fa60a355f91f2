// The card rows of GarageEquipmentExtensions: they need the game's string table, which the garage
// model cannot reach.
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "garage/model/GarageEquipmentExtensions.h"
#include "shell/LocalizationExtensions.h"

namespace Boltwick::Garage::Extensions {

namespace {

using namespace Localization::Literals;
using Localization::LocalizationExtensions;

// One row per key, all showing the same bonus: the number is written once.
void AddRows(std::vector<::UI::CustomPropertySettings>& rows, float bonus, std::initializer_list<std::string> keys) {
    const std::string value = Engine::FloatToText(bonus) + "% ";
    for (const auto& key : keys) rows.push_back({std::string(), value + LocalizationExtensions::Localize(key)});
}

}  // namespace

std::vector<::UI::CustomPropertySettings> GarageEquipmentExtensions::GetInfoProperties(
    const IGarageEquipment* equipment) {
    std::vector<::UI::CustomPropertySettings> rows;
    if (equipment == nullptr) return rows;
    if (const float bonus = equipment->EngineTransmissionTuningSpeedBonus(); bonus > 0)
        AddRows(rows, bonus, {"engine_tuning_speed_bonus"_loc, "transmission_tuning_speed_bonus"_loc});
    if (const float bonus = equipment->SuspensionBreaksTuningSpeedBonus(); bonus > 0)
        AddRows(rows, bonus, {"suspension_tuning_speed_bonus"_loc, "brakes_tuning_speed_bonus"_loc});
    if (const float bonus = equipment->SubscribersPerRaceBonus(); bonus > 0)
        AddRows(rows, bonus, {"subscribers_gain_bonus"_loc});
    return rows;
}

}  // namespace Boltwick::Garage::Extensions
