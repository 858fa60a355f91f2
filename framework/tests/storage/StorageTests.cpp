/*
 * Checks what Storage leaves on disk, in the log and in preferences, then checks the BinarySave
 * byte format on its own. The fixture gives each Storage test a temporary folder and a log
 * capture. Tests save a record or plant raw text in data.gd, then compare the loaded record, the
 * file bytes, the folder entries and the log lines. A FaultyFileSystem installed with SetDefault
 * makes one chosen step fail. The default file system, the clock and the state of Storage outlive
 * a test, so the fixture puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/storage/FileSystem.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/collections/CustomDictionaryJson.h"
#include "framework/storage/BinarySave.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"
#include "testing/FaultyFileSystem.h"
#include "testing/LogCapture.h"
#include "testing/TempDataFolder.h"

namespace {

using Engine::LogType;
using Engine::Testing::FaultyFileSystem;
using Framework::Data::BinarySave;
using Framework::Data::DamagedSaveError;
using Framework::Data::SaveFormat;
using Framework::Data::Storage;
using Framework::Data::StorageError;

// One member of each kind the format tests need: integer, fraction, text, list and dictionary. The
// 4 given to Paint shows up in the saved JSON as four slots, however few pairs are added.
struct GarageSave {
    int32_t Money = 0;
    float Speed = 0.0f;
    std::string Nick;
    std::vector<int32_t> Cars;
    External::CustomDictionary<int32_t, int32_t> Paint{4};

    // Speed is compared exactly, which works because the values used here, 0 and 0.5, have exact
    // binary forms. Tests that need other fractions would need a tolerance.
    bool operator==(const GarageSave& o) const {
        return Money == o.Money && Speed == o.Speed && Nick == o.Nick && Cars == o.Cars &&
               Paint.Keys() == o.Paint.Keys() && Paint.Values() == o.Paint.Values() &&
               Paint.Count() == o.Paint.Count();
    }
};
// The order of these calls is the member order that the exact-text JSON test expects, so moving
// one breaks that test even though loading would still work.
void to_json(Engine::Json::Value& j, const GarageSave& s) {
    Engine::Json::Write(j, "Money", s.Money);
    Engine::Json::Write(j, "Speed", s.Speed);
    Engine::Json::Write(j, "Nick", s.Nick);
    Engine::Json::Write(j, "Cars", s.Cars);
    Engine::Json::Write(j, "Paint", s.Paint);
}
// Uses the same five names as to_json; renaming a member on one side only breaks the round trips.
void from_json(const Engine::Json::Value& j, GarageSave& s) {
    Engine::Json::Read(j, "Money", s.Money);
    Engine::Json::Read(j, "Speed", s.Speed);
    Engine::Json::Read(j, "Nick", s.Nick);
    Engine::Json::Read(j, "Cars", s.Cars);
    Engine::Json::Read(j, "Paint", s.Paint);
}

// Its only member also exists in GarageSave, so when one is loaded as the other, no unknown member
// can explain the refusal.
struct OtherRecord {
    int32_t Money = 0;
};
void to_json(Engine::Json::Value& j, const OtherRecord& r) {
    Engine::Json::Write(j, "Money", r.Money);
}
void from_json(const Engine::Json::Value& j, OtherRecord& r) {
    Engine::Json::Read(j, "Money", r.Money);
}

// Only money and nick vary, so two samples made with equal arguments compare equal, and a test can
// rebuild the expected record instead of keeping it.
GarageSave Sample(int32_t money, std::string nick) {
    GarageSave s;
    s.Money = money;
    s.Speed = 0.5f;
    s.Nick = std::move(nick);
    s.Cars = {3, 7};
    s.Paint.Add(3, 11);
    return s;
}

// Binary mode keeps the bytes as they are on disk, which the exact comparisons rely on. A missing
// file and an empty one both give an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Goes around Storage, so a test can plant text that Storage would not write. The stream closes on
// return, so the bytes are in the file before the next Load.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Sorted because directory_iterator gives no fixed order; the names come without their folder.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override { Storage::Reset(); }
    void TearDown() override {
        // Must come before Storage::Reset. A test that stops at a failed ASSERT can leave the
        // default pointing at a FaultyFileSystem that was local to it and is already gone.
        Engine::FileSystem::SetDefault(nullptr);
        Engine::Clock::Reset();
        Storage::Reset();
    }
    // Built from the folder and not asked of Storage, so the two paths can be checked against each
    // other.
    std::string SavePath() const { return data.File("data.gd"); }

    // Both members are built before SetUp and destroyed after TearDown, so the resets there still
    // run with the capture and the folder alive.
    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder data;
};

TEST_F(StorageTest, LoadBoolIsTrueExactlyForTheStoredInteger1) {
    struct Row {
        const char* key;
        bool write;  // whether an int is stored under the key first
        int32_t stored;
        bool defaultValue;
        bool expected;
    } rows[] = {
        {"two", true, 2, true, false},             // only 1 reads as true
        {"minus", true, -1, true, false},          // a negative int is not true either
        {"one", true, 1, false, true},             // 1 is true whatever the default
        {"zero", true, 0, true, false},            // 0 is false whatever the default
        {"missingTrue", false, 0, true, true},     // a missing key reads as the default
        {"missingFalse", false, 0, false, false},  // in both directions
    };
    for (const auto& row : rows) {
        // Each row has its own key, so no row can see an int stored by an earlier one.
        if (row.write) Storage::SaveInt(row.key, row.stored);
        EXPECT_EQ(Storage::LoadBool(row.key, row.defaultValue), row.expected) << row.key;
    }
    // A bool is kept as an int. Reading false back with a default of 5 gives 0, which shows that a
    // 0 was really stored and the key is not just missing.
    Storage::SaveBool("flag", true);
    EXPECT_EQ(Storage::LoadInt("flag", 0), 1);
    Storage::SaveBool("flag", false);
    EXPECT_EQ(Storage::LoadInt("flag", 5), 0);
    Storage::DeleteKey("flag");
    // Deleting a key that was never written must be harmless.
    Storage::DeleteKey("never-written");
    EXPECT_EQ(Storage::LoadInt("flag", 5), 5);
}

TEST_F(StorageTest, ClearWithoutSaveFileLogsTheFullPathEveryTime) {
    const std::string line = "[Storage] there is no save file in " + SavePath();
    EXPECT_EQ(Storage::SavePath(), SavePath());
    Storage::SaveInt("kept", 4);

    Storage::Clear();
    EXPECT_EQ(log.Count(LogType::Log, line), 1);

    // With a file present, Clear deletes it silently, so the count stays at 1; the next Clear
    // finds nothing and raises it to 2.
    Storage::Save(Sample(1, "a"), SaveFormat::JSON);
    Storage::Clear();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(log.Count(LogType::Log, line), 1) << "a clear that deletes says nothing";

    Storage::Clear();
    EXPECT_EQ(log.Count(LogType::Log, line), 2);
    EXPECT_EQ(Storage::LoadInt("kept", 0), 4) << "preferences are not part of the save file";
}

TEST_F(StorageTest, MissingSaveFileGivesAFreshRecordForEveryFormat) {
    // Value 7 is neither of the two formats used here. With no file on disk even that gives a
    // fresh record, so the missing file decides before the format does.
    for (auto format : {SaveFormat::JSON, SaveFormat::Binary, static_cast<SaveFormat>(7)}) {
        auto loaded = Storage::Load<GarageSave>(format);
        ASSERT_TRUE(loaded.has_value()) << static_cast<int>(format);
        EXPECT_EQ(*loaded, GarageSave{});
    }
    EXPECT_TRUE(log.Messages().empty());
}

TEST_F(StorageTest, UnknownFormatWritesNothingAndLoadsNothing) {
    Storage::Save(Sample(5, "x"), static_cast<SaveFormat>(7));
    EXPECT_FALSE(std::filesystem::exists(SavePath()));

    // Now a file exists, and the same unknown format gives nothing. The file must be neither
    // rewritten nor moved aside, since the format asked for says nothing about its content.
    Storage::Save(Sample(5, "x"), SaveFormat::JSON);
    const std::string before = ReadFile(SavePath());
    EXPECT_FALSE(Storage::Load<GarageSave>(static_cast<SaveFormat>(7)).has_value());
    EXPECT_EQ(ReadFile(SavePath()), before);
}

TEST_F(StorageTest, JsonSaveIsIndentedWithFieldsInDeclarationOrder) {
    Storage::Save(Sample(250, "Zoë"), SaveFormat::JSON);
    const std::string expected = R"({
    "Money": 250,
    "Speed": 0.5,
    "Nick": "Zoë",
    "Cars": [
        3,
        7
    ],
    "Paint": {
        "keys": [
            3,
            0,
            0,
            0
        ],
        "values": [
            11,
            0,
            0,
            0
        ],
        "count": 1
    }
})";
    // Compares every byte, so a different indent, an escaped letter in the name or a newline at
    // the end would fail. Paint holds the single pair 3 and 11, and its unused slots are written
    // as zeros.
    EXPECT_EQ(ReadFile(SavePath()), expected);
    EXPECT_EQ(Storage::Load<GarageSave>(SaveFormat::JSON), Sample(250, "Zoë"));
}

TEST_F(StorageTest, ShorterSaveOverALongerOneLeavesNothingOfItBehind) {
    // 4,000 letters and 500 cars make the first file far longer than the second; writing over it
    // without cutting it would leave a tail that the comparison below catches.
    GarageSave longer = Sample(1, std::string(4000, 'n'));
    longer.Cars.assign(500, 9);
    Storage::Save(longer, SaveFormat::JSON);
    const GarageSave shorter = Sample(2, "b");
    Storage::Save(shorter, SaveFormat::JSON);

    EXPECT_EQ(ReadFile(SavePath()), Engine::Json::Dump(Engine::Json::ToValue(shorter)));
    EXPECT_EQ(Storage::Load<GarageSave>(SaveFormat::JSON), shorter);
    EXPECT_EQ(FolderEntries(data.Path()), std::vector<std::string>{"data.gd"});
}

TEST_F(StorageTest, SaveFileWithoutARecordLoadsAsNothingAndStaysInPlace) {
    // None of these holds a record, yet none counts as damage: Load returns an empty optional,
    // does not throw and moves nothing aside.
    for (const char* text : {"null", "", " \n\t"}) {
        WriteFile(SavePath(), text);
        EXPECT_FALSE(Storage::Load<GarageSave>(SaveFormat::JSON).has_value()) << '"' << text << '"';
        EXPECT_EQ(ReadFile(SavePath()), text) << "nothing to keep aside: the next save may replace it";
    }
}

TEST_F(StorageTest, SaveFailingAtEachStepLeavesAWholeSaveBehind) {
    using Op = FaultyFileSystem::Op;
    struct Row {
        Op step;
        bool newInPlace;  // the new save is already in place when the step fails
    } rows[] = {
        {Op::Open, false},          // the temporary cannot be made
        {Op::Write, false},         // the disk is full
        {Op::Fsync, false},         // the bytes may not have reached the disk
        {Op::Close, false},         // a deferred write error
        {Op::Rename, false},        // the old file is never replaced
        {Op::SyncDirectory, true},  // the rename happened but may not survive a crash
    };
    const GarageSave old = Sample(100, "old");
    const GarageSave fresh = Sample(200, "new");
    for (const auto& row : rows) {
        Storage::Save(old, SaveFormat::JSON);
        // Earlier rows have logged the same error, so without this the count of 1 below would hold
        // for the first row only.
        log.Clear();
        FaultyFileSystem fs;
        Engine::FileSystem::SetDefault(&fs);
        // Only the first call of this kind fails. FailuresInjected being 1 then proves that the
        // save really reached the step.
        fs.FailNth({row.step}, 1);
        EXPECT_THROW(Storage::Save(fresh, SaveFormat::JSON), StorageError) << static_cast<int>(row.step);
        // Removed before the checks, so loading goes through the normal file system again, and
        // before fs leaves scope.
        Engine::FileSystem::SetDefault(nullptr);

        EXPECT_EQ(fs.FailuresInjected(), 1);
        EXPECT_EQ(log.Count(LogType::Error, "[Storage] the save failed"), 1);
        // Save throws in every row, but what is on disk differs: after a failed SyncDirectory the
        // record with 200 loads, after the other failures the one with 100.
        EXPECT_EQ(Storage::Load<GarageSave>(SaveFormat::JSON), row.newInPlace ? fresh : old)
            << static_cast<int>(row.step);
        EXPECT_EQ(FolderEntries(data.Path()), std::vector<std::string>{"data.gd"}) << "no temporary is left";
    }
}

TEST_F(StorageTest, UnreadableSaveIsKeptAsideAndTheNextSaveStartsAfresh) {
    // With the clock fixed, every kept file gets the same time stamp, so the names must be told
    // apart by the suffixes -2 to -5.
    Engine::Clock::SetUtcNow(Engine::DateTime(2025, 3, 1, 10, 15, 0, Engine::DateTimeKind::Utc));
    const std::string aside = data.File("data.gd.20250301T101500Z.bad");
    // Must outlive the rows, because the last one keeps only a pointer into this string.
    const std::string deep = "{\"Cars\": " + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The expected names depend on the order of the rows: each row meets the files kept by those
    // before it.
    struct Row {
        const char* content;
        const char* keptAs;
    } rows[] = {
        {R"({"Money": 12, "Nick": "cut)", "data.gd.20250301T101500Z.bad"},  // torn JSON text
        {R"({"Money": "lots"})", "data.gd.20250301T101500Z-2.bad"},         // a member of the wrong type
        {R"([1, 2, 3])", "data.gd.20250301T101500Z-3.bad"},                 // not an object at all
        {"\x01\x02 binary junk", "data.gd.20250301T101500Z-4.bad"},         // not text
        {deep.c_str(), "data.gd.20250301T101500Z-5.bad"},                   // nested 200,000 deep
    };
    for (const auto& row : rows) {
        WriteFile(SavePath(), row.content);
        log.Clear();
        // EXPECT_THROW would not give access to the exception, and KeptAt has to be checked.
        try {
            (void)Storage::Load<GarageSave>(SaveFormat::JSON);
            ADD_FAILURE() << "a damaged save must reach the caller: " << row.content;
        } catch (const DamagedSaveError& e) {
            EXPECT_EQ(e.KeptAt(), data.File(row.keptAs));
        }
        EXPECT_EQ(ReadFile(data.File(row.keptAs)), row.content);
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
        EXPECT_EQ(log.Count(LogType::Warning, row.keptAs), 1);

        // The game goes on with a fresh record, and saving it leaves the damaged one alone.
        EXPECT_EQ(Storage::Load<GarageSave>(SaveFormat::JSON), GarageSave{});
        Storage::Save(Sample(3, "fresh"), SaveFormat::JSON);
        EXPECT_EQ(ReadFile(data.File(row.keptAs)), row.content);
        // Removes data.gd but not the kept files, which is why the next row gets the next number.
        Storage::Clear();
    }
    EXPECT_TRUE(std::filesystem::exists(aside));
}

TEST_F(StorageTest, DamagedSaveThatCannotBeMovedAsideIsNeverSavedOver) {
    using Op = FaultyFileSystem::Op;
    const std::string damaged = R"({"Money": [)";
    WriteFile(SavePath(), damaged);
    FaultyFileSystem fs;
    Engine::FileSystem::SetDefault(&fs);

    // One failed rename blocks the move, so the damaged file stays at its path and KeptAt is
    // empty. The fault is used up by that, and is armed again for the save below.
    fs.FailNth({Op::Rename}, 1);
    try {
        (void)Storage::Load<GarageSave>(SaveFormat::JSON);
        ADD_FAILURE() << "expected DamagedSaveError";
    } catch (const DamagedSaveError& e) {
        EXPECT_EQ(e.KeptAt(), "");
    }
    EXPECT_EQ(log.Count(LogType::Error, "cannot be moved aside"), 1);

    // Still stuck: the save is refused rather than written over the damaged file.
    fs.FailNth({Op::Rename}, 1);
    EXPECT_THROW(Storage::Save(Sample(1, "new"), SaveFormat::JSON), StorageError);
    EXPECT_EQ(ReadFile(SavePath()), damaged);

    // Once the move works the save goes through and the damaged file is kept.
    Storage::Save(Sample(1, "new"), SaveFormat::JSON);
    EXPECT_EQ(Storage::Load<GarageSave>(SaveFormat::JSON), Sample(1, "new"));
    auto entries = FolderEntries(data.Path());
    ASSERT_EQ(entries.size(), 2u);
    // No time is fixed in this test, so the name of the kept file is not known in advance; it is
    // whichever of the two entries is not data.gd.
    EXPECT_EQ(ReadFile(data.File(entries[0] == "data.gd" ? entries[1] : entries[0])), damaged);
    Engine::FileSystem::SetDefault(nullptr);
}

TEST_F(StorageTest, BinarySaveReadsBackWhatItWroteAndRefusesAnotherType) {
    const GarageSave saved = Sample(-42, "bin");
    Storage::Save(saved, SaveFormat::Binary);
    EXPECT_EQ(Storage::Load<GarageSave>(SaveFormat::Binary), saved);

    Storage::Save(OtherRecord{7}, SaveFormat::Binary);
    EXPECT_THROW((void)Storage::Load<GarageSave>(SaveFormat::Binary), DamagedSaveError);
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "the other record is kept aside, not lost";
}

// One-element arrays, each holding the next, around a null.
std::string Nested(const std::string& name, int depth) {
    // A depth of 3 gives three \x91 bytes and one \xC0. The frame carries the name passed in, so a
    // refusal is not due to a foreign type name.
    return BinarySave::Frame(name, std::string(static_cast<std::size_t>(depth), '\x91') + '\xC0');
}

TEST(BinarySave, RefusesAnythingButTheFieldsOfTheRecord) {
    const std::string name = BinarySave::TypeName<OtherRecord>();
    const std::string good = BinarySave::Encode(OtherRecord{7});
    Engine::Json::Value extra = Engine::Json::ToValue(OtherRecord{7});
    extra["Script"] = "rm -rf";
    // Bytes 8 and 9 directly follow the eight magic bytes; raising them makes the type name claim
    // more bytes than the file has.
    std::string longName = good;
    longName[8] = '\xFF';
    longName[9] = '\xFF';
    struct Row {
        std::string bytes;
        const char* why;
    } rows[] = {
        {"", "an empty file"},
        {"HLCYSAV0" + good.substr(8), "another magic"},
        {good.substr(0, good.size() - 1), "a payload cut short"},
        {good + "x", "a byte after the payload"},
        {longName, "a type name longer than the file"},
        {BinarySave::EncodeValue(name, extra), "a member the record does not have"},
        {BinarySave::EncodeValue(name, Engine::Json::Value::parse(R"({"Money": "seven"})")),
         "a text for an int"},
        {BinarySave::EncodeValue(name, Engine::Json::Value::parse(R"({"Money": 7.5})")),
         "a fraction for an int"},
        {BinarySave::EncodeValue(name, Engine::Json::Value::array()), "an array for the record"},
        {BinarySave::EncodeValue(BinarySave::TypeName<GarageSave>(), Engine::Json::ToValue(OtherRecord{7})),
         "the header of another type"},
        // Deep enough to exhaust the stack if decoding followed it.
        {Nested(name, 200000), "arrays nested 200,000 deep"},
    };
    // The untouched bytes decode first, so the refusals below come from what each row changed.
    EXPECT_EQ(BinarySave::Decode<OtherRecord>(good).Money, 7);
    for (const auto& row : rows)
        EXPECT_THROW((void)BinarySave::Decode<OtherRecord>(row.bytes), StorageError) << row.why;

    // The nesting limit itself: the deepest allowed value decodes, one level more is refused.
    EXPECT_NO_THROW((void)BinarySave::DecodeValue(name, Nested(name, BinarySave::kMaxDepth)));
    // Uses DecodeValue, because Decode would refuse nested arrays at any depth for not being an
    // OtherRecord, and the limit itself would go untested.
    EXPECT_THROW((void)BinarySave::DecodeValue(name, Nested(name, BinarySave::kMaxDepth + 1)), StorageError);
}

}  // namespace
