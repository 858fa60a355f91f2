// The save record's file form: what an older file gives, and that every member of a filled
// record comes back from the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "career/model/GameVideo.h"
#include "engine/base/Json.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"
#include "shell/GameData.h"
#include "shell/tests/SaveTestScene.h"
#include "testing/TempDataFolder.h"
#include "tuning/model/TuningIds.h"

namespace {

using Boltwick::ContentMaking::GameVideoId;
using Boltwick::ContentMaking::VideoProcessData;
using Boltwick::Notifications::NotificationType;
using Boltwick::Notifications::StorageNotification;
using Boltwick::Save::GameData;
using Boltwick::Save::JsonDateTime;
using Boltwick::Tuning::CarPaintData;
using Boltwick::Tuning::DelayItemProcess;
using Boltwick::Tuning::TuningData;
using Boltwick::Tuning::TuningId;
using Boltwick::Tuning::TuningProcessTuple;
using Framework::Data::SaveFormat;
using Framework::Data::Storage;
using DriveType = Boltwick::Backend::DataModel::DriveType;

// Sends a save record through the JSON file and back, using the storage calls of the game itself
// inside a temporary data folder. One test starts from a handwritten older file, loads it,
// compares it with a new record and saves it again; the other fills a record with telling values,
// saves it and compares what is loaded. Both rely on Storage reading and writing the same path
// that SavePath names. This helper lists an object's member names, so that two files can be
// compared by shape without regard to their values.
std::vector<std::string> MemberNames(const Engine::Json::Value& object) {
    std::vector<std::string> names;
    for (const auto& member : object.items()) names.push_back(member.key());
    return names;
}

// The fixture lies in the source tree and is only read; it supplies the member names, in order,
// that a saved record must have.
std::string FixturePath() {
    return std::string(BOLTWICK_SOURCE_DIR) + "/shell/tests/fixtures/GameDataFirstRun.json";
}

// Keys and values are compared as sequences, so the order of the entries counts as well as their
// content. Capacity is left out: maps of different room but equal entries pass.
template <class Map>
void ExpectSameMap(const Map& a, const Map& b, const char* what) {
    EXPECT_EQ(a.Count(), b.Count()) << what;
    EXPECT_EQ(a.Keys(), b.Keys()) << what;
    EXPECT_TRUE(a.Values() == b.Values()) << what;
}

class GameDataFile : public ::testing::Test {
protected:
    // Storage takes no path from the tests; this is the name it uses in the data folder, so a file
    // written here is the one it loads.
    std::string SavePath() const { return data.File("data.gd"); }
    Engine::Testing::TempDataFolder data;
};

TEST_F(GameDataFile, AnOlderFileKeepsTheInitialValueOfWhatItLacksAndDropsWhatItDoesNotKnow) {
    // The map is stored with its spare room: three slots, of which "count" says one is in use. The
    // file also holds an entry in HiredEmployers and a member that the record does not have.
    SaveTesting::WriteFile(SavePath(), R"({
        "SoftMoney": 1500,
        "LastLaunchDate": {"Value": 133801632000000001},
        "OpenedCars": [3, 5],
        "PaintData": {
            "keys": [7, 0, 0],
            "values": [
                {"TuningId": 12, "CustomColor": {"r": 0.5, "g": 0.25, "b": 1.0, "a": 1.0}},
                {"TuningId": 0, "CustomColor": {"r": 0.0, "g": 0.0, "b": 0.0, "a": 0.0}},
                {"TuningId": 0, "CustomColor": {"r": 0.0, "g": 0.0, "b": 0.0, "a": 0.0}}
            ],
            "count": 1
        },
        "HiredEmployers": [{"id": 4, "name": "Operator"}],
        "RetiredFeature": {"x": [1, 2]}
    })");
    const auto loaded = Storage::Load<GameData>(SaveFormat::JSON);
    ASSERT_TRUE(loaded.has_value());
    const GameData& read = *loaded;
    const GameData fresh;

    EXPECT_EQ(read.SoftMoney, 1500);
    // The last digit matters: a double near this size can step only by 16, so a date read through
    // one would end in 000 instead of 001.
    EXPECT_EQ(read.LastLaunchDate.Value, 133'801'632'000'000'001);
    EXPECT_EQ(read.OpenedCars, (std::vector<int32_t>{3, 5}));
    // One entry in three slots. The two padding slots share the key 0 and must be taken neither as
    // entries nor as duplicates.
    ASSERT_EQ(read.PaintData.Count(), 1);
    EXPECT_EQ(read.PaintData.Capacity(), 3);
    EXPECT_EQ(read.PaintData.GetValue(7),
              (CarPaintData{static_cast<TuningId>(12), Engine::Color(0.5f, 0.25f, 1.0f, 1.0f)}));
    // The member is known but its stored entry is not kept; the list loads empty and is written
    // back as [] below.
    EXPECT_TRUE(read.HiredEmployers.empty());
    // What the file lacks is as a new record has it.
    EXPECT_EQ(read.TuningData.Capacity(), GameData::kTuningDataCapacity);
    // The file mentions neither tuning map, so their room comes from the new record and not from
    // the loader.
    EXPECT_EQ(read.ActiveTuningData.Capacity(), GameData::kActiveTuningDataCapacity);
    EXPECT_EQ(read.HardMoney, fresh.HardMoney);
    EXPECT_EQ(read.LastRewardDate, fresh.LastRewardDate);
    EXPECT_TRUE(read.ContentMakingData == fresh.ContentMakingData);
    EXPECT_TRUE(read.Notifications.empty());

    // Written again, the file has every member of the record in order, and nothing else.
    Storage::Save(read, SaveFormat::JSON);
    const std::string text = SaveTesting::ReadFile(SavePath());
    // Compares names and not values. A leftover "RetiredFeature", a missing member or a changed
    // order would each make the lists differ.
    EXPECT_EQ(MemberNames(Engine::Json::Parse(text)),
              MemberNames(Engine::Json::Parse(SaveTesting::ReadFile(FixturePath()))));
    // Looked up in the raw text, since this shows that the date is written as a plain whole number
    // with all its digits.
    EXPECT_NE(text.find("\"Value\": 133801632000000001"), std::string::npos);
    EXPECT_NE(text.find("\"HiredEmployers\": []"), std::string::npos);
}

TEST_F(GameDataFile, EveryMemberOfAFilledRecordComesBack) {
    GameData saved;
    TuningData tuning;
    // The part numbers below differ from one another, so two members swapped on the way to or from
    // the file would be noticed.
    tuning.InstalledPartIds = {4, 9, 12};
    tuning.Color = Engine::Color(0.1f, 0.2f, 0.3f, 0.4f);
    tuning.DriveType = DriveType::FourWheel;
    tuning.EngineId = 1;
    tuning.BodyId = 2;
    tuning.WheelsId = 63;
    tuning.TransmissionId = 4;
    tuning.SuspensionId = 5;
    tuning.BreaksId = 6;
    saved.TuningData.Add(101, tuning);
    TuningProcessTuple running;
    running.DateTime = JsonDateTime(133'932'528'000'000'000);
    // The dates include a negative one, and 0.1f and 1e-7f have no exact binary form, so they
    // return equal only if enough digits are written.
    running.Processes = {DelayItemProcess{nullptr, 7, JsonDateTime(-3), 12.5f, 60.0f},
                         DelayItemProcess{nullptr, 8, JsonDateTime(5), 0.1f, 1e-7f}};
    saved.ActiveTuningData.Add(101, running);
    // Pointers to the record's own lists, so the loop below fills the record itself and not
    // copies.
    std::vector<VideoProcessData>* stages[] = {
        &saved.ContentMakingData.ReadyForShooting, &saved.ContentMakingData.InShooting,
        &saved.ContentMakingData.Shooted,          &saved.ContentMakingData.ShootedPull,
        &saved.ContentMakingData.ReadyForEditing,  &saved.ContentMakingData.InEditing,
        &saved.ContentMakingData.ReadyForPublishing, &saved.ContentMakingData.InPublishing,
        &saved.ContentMakingData.Published,
    };
    int video = 1;
    for (auto* stage : stages) {
        // Each list gets an entry made from its own number, for example date 3, 1.5, 6.0 and video
        // 3 for the third, so a list stored under another's name would not compare equal.
        stage->push_back(VideoProcessData{JsonDateTime(video), 0.5f * video, 2.0f * video,
                                          static_cast<GameVideoId>(video)});
        ++video;
    }
    // Gives Published a second entry, with an empty date and zeros, so a list longer than one and
    // values equal to the defaults are covered too.
    saved.ContentMakingData.Published.push_back(
        VideoProcessData{JsonDateTime(), 0.0f, 0.0f, GameVideoId::GameVideo50});
    // The first text has quotes, a line break and non-ASCII letters, which must be escaped or
    // encoded and restored. The second entry has empty texts, a negative number and a type given
    // as the bare number 42, which must come back unchanged.
    saved.Notifications = {
        StorageNotification{3, "video_published", "Zoë \"中文\"\n", NotificationType::GameVideoPublished, 500, 20, 7},
        StorageNotification{4, "", "", static_cast<NotificationType>(42), -1, 0, 0},
    };
    // IsHaveNewNotifications is left alone and expected false after loading, so the flags set here
    // must not spill over into it.
    saved.IsTuningPushDisabled = true;
    saved.IsShootingDonePushDisabled = true;
    saved.IsEditingDonePushDisabled = true;
    saved.PaintData.Add(101, CarPaintData{TuningId::Wheels0, Engine::Color(1.0f, 0.5f, 0.0f, 1.0f)});
    saved.OpenedCars = {1, 2, 3};
    saved.SubscribersFromRacesCount = 11;
    saved.LastDailyRewardDayNumber = 6;
    // Ends in 7 for the same reason as the date in the older file: rounding through a double would
    // turn it into 000.
    saved.LastLaunchDate = JsonDateTime(133'932'528'000'000'007);
    saved.LastRewardDate = JsonDateTime(133'801'632'000'000'000);
    saved.ProfileLevel = 9;
    saved.ProfileExperience = 123.456f;
    saved.SoftMoney = 10'000;
    saved.HardMoney = 10;
    saved.WalletMoney = 333;
    saved.WalletElapsedTime = 4.75f;
    saved.GarageId = 2;
    saved.GarageEquipmentIds = {5, 6};
    // Zeros and a repeated value: the position of each number has to survive, so the list may not
    // be packed or made unique.
    saved.Items = {0, 14, 0};

    Storage::Save(saved, SaveFormat::JSON);
    const auto loaded = Storage::Load<GameData>(SaveFormat::JSON);
    ASSERT_TRUE(loaded.has_value());
    const GameData& read = *loaded;

    ExpectSameMap(read.TuningData, saved.TuningData, "TuningData");
    ExpectSameMap(read.ActiveTuningData, saved.ActiveTuningData, "ActiveTuningData");
    // The saved record is the reference here, so these comparisons stand or fall with the types'
    // == covering their members.
    EXPECT_TRUE(read.ContentMakingData == saved.ContentMakingData);
    EXPECT_TRUE(read.Notifications == saved.Notifications);
    EXPECT_FALSE(read.IsHaveNewNotifications);
    EXPECT_TRUE(read.IsTuningPushDisabled);
    EXPECT_TRUE(read.IsShootingDonePushDisabled);
    EXPECT_TRUE(read.IsEditingDonePushDisabled);
    ExpectSameMap(read.PaintData, saved.PaintData, "PaintData");
    EXPECT_EQ(read.OpenedCars, saved.OpenedCars);
    EXPECT_EQ(read.SubscribersFromRacesCount, 11);
    EXPECT_EQ(read.LastDailyRewardDayNumber, 6);
    EXPECT_EQ(read.LastLaunchDate, saved.LastLaunchDate);
    EXPECT_EQ(read.LastRewardDate, saved.LastRewardDate);
    EXPECT_EQ(read.ProfileLevel, 9);
    // Compared exactly, without a tolerance: the text form has to give back the same float.
    EXPECT_EQ(read.ProfileExperience, 123.456f);
    EXPECT_EQ(read.SoftMoney, 10'000);
    EXPECT_EQ(read.HardMoney, 10);
    EXPECT_EQ(read.WalletMoney, 333);
    EXPECT_EQ(read.WalletElapsedTime, 4.75f);
    EXPECT_EQ(read.GarageId, 2);
    EXPECT_EQ(read.GarageEquipmentIds, saved.GarageEquipmentIds);
    EXPECT_EQ(read.Items, saved.Items);
}

}  // namespace
