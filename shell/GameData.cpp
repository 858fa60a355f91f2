/*
 * Maps the progress record to and from JSON through a single list of named fields. The save file's
 * writer, to_json and from_json all pass their own visitor through that list, so reading and
 * writing cannot drift apart in names or order.
 */
#include "shell/GameData.h"

#include "engine/base/Json.h"
#include "engine/base/MathJson.h"
#include "framework/collections/CustomDictionaryJson.h"
#include "framework/storage/SaveFields.h"

namespace Boltwick::Save {

// Self is const GameData when writing and plain GameData when reading, which lets one body serve
// both. The body is visible only in this file, so a visitor used from elsewhere needs an explicit
// instantiation here, or the program will not link. A new member needs its line in this list to be
// saved at all.
template <class Self, class Field>
void GameData::SaveFields(Self& self, Field&& field) {
    // The quoted names are the keys in existing saves; changing one makes the old value unreadable
    // under the new name.
    field("TuningData", self.TuningData);
    field("ActiveTuningData", self.ActiveTuningData);
    field("ContentMakingData", self.ContentMakingData);
    field("Notifications", self.Notifications);
    field("IsHaveNewNotifications", self.IsHaveNewNotifications);
    field("IsTuningPushDisabled", self.IsTuningPushDisabled);
    field("IsShootingDonePushDisabled", self.IsShootingDonePushDisabled);
    field("IsEditingDonePushDisabled", self.IsEditingDonePushDisabled);
    field("PaintData", self.PaintData);
    field("OpenedCars", self.OpenedCars);
    field("SubscribersFromRacesCount", self.SubscribersFromRacesCount);
    field("LastDailyRewardDayNumber", self.LastDailyRewardDayNumber);
    field("LastLaunchDate", self.LastLaunchDate);
    field("LastRewardDate", self.LastRewardDate);
    field("ProfileLevel", self.ProfileLevel);
    field("ProfileExperience", self.ProfileExperience);
    field("SoftMoney", self.SoftMoney);
    field("HardMoney", self.HardMoney);
    field("WalletMoney", self.WalletMoney);
    field("WalletElapsedTime", self.WalletElapsedTime);
    field("GarageId", self.GarageId);
    field("GarageEquipmentIds", self.GarageEquipmentIds);
    // Written as [] whatever it holds; whatever the file holds there is read and dropped.
    Engine::Json::Value hiredEmployers = Engine::Json::Value::array();
    // The visitor gets a local value, so self.HiredEmployers is neither read nor changed.
    field("HiredEmployers", hiredEmployers);
    field("Items", self.Items);
}

// The save file's writer (Storage::Save) lists the record with this visitor.
template void GameData::SaveFields<const GameData, Framework::Data::SaveText::MemberWriter&>(
    const GameData&, Framework::Data::SaveText::MemberWriter&);

void to_json(Engine::Json::Value& json, const GameData& data) {
    Framework::Data::SaveFieldsToJson(json, data);
}

void from_json(const Engine::Json::Value& json, GameData& data) {
    Framework::Data::SaveFieldsFromJson(json, data);
}

}  // namespace Boltwick::Save
