#pragma once
// The player's progress on the device: one record, written whole as the save file "data.gd".
// Every feature owns some of its fields (its save-load system copies its data component in and
// out); SaveLoadSystem reads and writes the file. Members are written in declaration order, under
// their field names, and a member the file lacks keeps the initial value below.
//
// HiredEmployers is always written as an empty list: nothing fills it, and its elements (the
// career's employee records) are not made from the file.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/JsonFwd.h"
#include "shell/ContentMakingData.h"
#include "shell/JsonDateTime.h"
#include "shell/StorageNotification.h"
#include "shell/TuningData.h"

namespace Boltwick::Career {
// The employee catalogue record (career/model/Employer.h).
class Employer;
}  // namespace Boltwick::Career

namespace Boltwick::Save {

struct GameData {
    static constexpr int kTuningDataCapacity = 70;
    static constexpr int kActiveTuningDataCapacity = 10;
    static constexpr int kPaintDataCapacity = 20;

    Boltwick::Tuning::SavedTuningData TuningData{kTuningDataCapacity};
    Boltwick::Tuning::SavedActiveTuningData ActiveTuningData{kActiveTuningDataCapacity};
    Boltwick::ContentMaking::ContentMakingData ContentMakingData;
    std::vector<Boltwick::Notifications::StorageNotification> Notifications;
    bool IsHaveNewNotifications = false;
    bool IsTuningPushDisabled = false;
    bool IsShootingDonePushDisabled = false;
    bool IsEditingDonePushDisabled = false;
    Boltwick::Tuning::PaintData PaintData{kPaintDataCapacity};
    std::vector<std::int32_t> OpenedCars;
    std::int32_t SubscribersFromRacesCount = 0;
    std::int32_t LastDailyRewardDayNumber = 0;
    Boltwick::Save::JsonDateTime LastLaunchDate;
    Boltwick::Save::JsonDateTime LastRewardDate;
    std::int32_t ProfileLevel = 0;
    float ProfileExperience = 0;
    std::int32_t SoftMoney = 0;
    std::int32_t HardMoney = 0;
    std::int32_t WalletMoney = 0;
    // Seconds.
    float WalletElapsedTime = 0;
    std::int32_t GarageId = 0;
    std::vector<std::int32_t> GarageEquipmentIds;
    std::vector<std::shared_ptr<Boltwick::Career::Employer>> HiredEmployers;
    std::vector<std::int32_t> Items;

    // The members of the file in order (defined in GameData.cpp, for the field visitors of the
    // save file and of to_json / from_json).
    template <class Self, class Field>
    static void SaveFields(Self& self, Field&& field);
};

void to_json(Engine::Json::Value& json, const GameData& data);
void from_json(const Engine::Json::Value& json, GameData& data);

}  // namespace Boltwick::Save
