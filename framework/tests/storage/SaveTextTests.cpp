// The save file's text written straight to a buffer must be Engine::Json::Dump's, byte for byte,
// for every kind of value a save holds, and for records that list their fields as well as for
// records with their own to_json.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/MathJson.h"
#include "engine/storage/FileSystem.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/collections/CustomDictionaryJson.h"
#include "framework/storage/SaveFields.h"
#include "framework/storage/SaveText.h"
#include "framework/storage/Storage.h"
#include "framework/storage/StorageJson.h"
#include "testing/LogCapture.h"
#include "testing/TempDataFolder.h"

namespace {

using Engine::Json::Value;
namespace SaveText = Framework::Data::SaveText;

template <class T>
std::string Text(const T& value) {
    std::string buffer;
    return std::string(SaveText::Write(buffer, value));
}

// Texts that take every escaping path: plain, escapes, controls, other scripts, broken UTF-8.
const std::vector<std::string>& AwkwardTexts() {
    static const std::vector<std::string> texts = {
        "",
        "plain text",
        "quote \" and back\\slash",
        "\b\t\n\f\r",
        std::string("\x00\x01\x1f\x7f", 4),
        "Zoë 中文 🚗",
        "\xff\xfe",          // not UTF-8 at all
        "cut short \xc3",    // a sequence the text ends inside
        "\xed\xa0\x80",      // a surrogate
        "\xc0\xaf",          // an overlong form
        "a\xe2\x82z\"\x01",  // a broken sequence amid escapes
    };
    return texts;
}

// Short texts are tested for escapes a word at a time: a byte that needs one, at every place of
// every short length, must still be found.
TEST(SaveText, AnEscapeAnywhereInAShortTextIsWritten) {
    const std::string awkward[] = {"\"", "\\", std::string(1, '\0'), "\x1f", "\x7f", "\x80", "\xc3\xa9"};
    for (size_t size = 1; size <= 20; ++size)
        for (size_t at = 0; at < size; ++at)
            for (const std::string& piece : awkward) {
                std::string text(size, 'a');
                text.replace(at, 1, piece);
                ASSERT_EQ(Text(Value(text)), Engine::Json::Dump(Value(text))) << "length " << size << ", at " << at;
            }
}

TEST(SaveText, AJsonValueIsWrittenAsDumpWritesIt) {
    std::vector<Value> values = {
        nullptr,
        true,
        false,
        0,
        -1,
        std::numeric_limits<int64_t>::min(),
        std::numeric_limits<uint64_t>::max(),
        0.0,
        -0.0,
        0.5,
        1e20,
        1e-7,
        123456.789,
        1.0 / 3.0,
        std::nan(""),
        Value::object(),
        Value::array(),
        Value::binary({1, 2, 3}),
    };
    for (const auto& text : AwkwardTexts()) values.emplace_back(text);
    // Every value again one and two levels deep, as a member (with awkward keys) and as an element.
    Value object = Value::object();
    Value array = Value::array();
    for (size_t i = 0; i < values.size(); ++i) {
        object[AwkwardTexts()[i % AwkwardTexts().size()] + std::to_string(i)] = values[i];
        array.push_back(Value::array({values[i], Value::object({{"v", values[i]}})}));
    }
    values.push_back(object);
    values.push_back(array);
    values.push_back(Value::object({{"outer", object}, {"list", array}}));

    for (const Value& value : values)
        EXPECT_EQ(Text(value), Engine::Json::Dump(value)) << Engine::Json::Dump(value);
}

// Floats are the subtle part: a sample across every bit pattern (both signs, subnormals, the
// largest), and the short decimals a game stores, against FloatValue's own form.
TEST(SaveText, FloatsAreWrittenAsFloatValueDumpsThem) {
    std::vector<float> floats;
    for (uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 262139)
        floats.push_back(std::bit_cast<float>(static_cast<uint32_t>(bits)));
    for (int i = -2000; i <= 2000; ++i) floats.push_back(static_cast<float>(i) / 100.0f);
    floats.insert(floats.end(), {0.0f, -0.0f, 1e-45f, 1.17549435e-38f, std::numeric_limits<float>::max(),
                                 1e22f, 1e23f, 1e-22f, 1e-23f, 16777217.0f, 0.1f, 1.0f / 3.0f});
    // Decimals at the very edge of their double's interval, for which the library writes more digits.
    floats.insert(floats.end(), {0.10000999f, 2.7370892f, 72.77393f, -72.77393f});
    std::string buffer;
    for (float f : floats) {
        if (!std::isfinite(f)) continue;
        SaveText::Sink sink(buffer);
        SaveText::AppendFloat(sink, f, "f");
        ASSERT_EQ(sink.Text(), Engine::Json::Dump(Engine::Json::FloatValue(f))) << std::bit_cast<uint32_t>(f);
    }
}

enum class Paint : uint8_t { Red = 1, Blue = 2 };

// A record with its own to_json inside records that list their fields.
struct Sticker {
    int32_t Id = 0;
};
void to_json(Value& j, const Sticker& s) {
    Engine::Json::Write(j, "Id", s.Id);
}
void from_json(const Value& j, Sticker& s) {
    Engine::Json::Read(j, "Id", s.Id);
}

struct Empty {
    template <class Self, class Field>
    static void SaveFields(Self&, Field&&) {}
};
void to_json(Value& j, const Empty& e) {
    Framework::Data::SaveFieldsToJson(j, e);
}
void from_json(const Value& j, Empty& e) {
    Framework::Data::SaveFieldsFromJson(j, e);
}

struct Wheel {
    float Wear = 0.0f;
    std::string Brand;
    Paint Rim = Paint::Red;

    template <class Self, class Field>
    static void SaveFields(Self& r, Field&& field) {
        field("Wear", r.Wear);
        field("Brand", r.Brand);
        field("Rim", r.Rim);
    }
};
void to_json(Value& j, const Wheel& w) {
    Framework::Data::SaveFieldsToJson(j, w);
}
void from_json(const Value& j, Wheel& w) {
    Framework::Data::SaveFieldsFromJson(j, w);
}

struct Car {
    bool Owned = false;
    int8_t Gear = 0;
    int32_t Money = 0;
    int64_t BoughtAt = 0;
    uint32_t Miles = 0;
    uint64_t Serial = 0;
    float Speed = 0.0f;
    double Odometer = 0.0;
    Paint Body = Paint::Red;
    std::string Name;
    std::vector<int32_t> Upgrades;
    std::vector<std::string> Notes;
    std::vector<bool> Seats;
    std::vector<std::vector<float>> Laps;
    std::vector<float> Samples;
    Wheel Spare;
    std::vector<Wheel> Wheels;
    Empty Nothing;
    std::vector<Sticker> Stickers;
    External::CustomDictionary<int32_t, int32_t> Colours{3};
    Engine::Vector3 Seat;
    Value Extra;

    template <class Self, class Field>
    static void SaveFields(Self& r, Field&& field) {
        field("Owned", r.Owned);
        field("Gear", r.Gear);
        field("Money", r.Money);
        field("BoughtAt", r.BoughtAt);
        field("Miles", r.Miles);
        field("Serial", r.Serial);
        field("Speed", r.Speed);
        field("Odometer", r.Odometer);
        field("Body", r.Body);
        field("Name", r.Name);
        field("Upgrades", r.Upgrades);
        field("Notes", r.Notes);
        field("Seats", r.Seats);
        field("Laps", r.Laps);
        field("Samples", r.Samples);
        field("Spare", r.Spare);
        field("Wheels", r.Wheels);
        field("Nothing", r.Nothing);
        field("Stickers", r.Stickers);
        field("Colours", r.Colours);
        field("Seat", r.Seat);
        field("Extra", r.Extra);
    }
};
void to_json(Value& j, const Car& c) {
    Framework::Data::SaveFieldsToJson(j, c);
}
void from_json(const Value& j, Car& c) {
    Framework::Data::SaveFieldsFromJson(j, c);
}

Car SampleCar() {
    Car c;
    c.Owned = true;
    c.Gear = -1;
    c.Money = std::numeric_limits<int32_t>::min();
    c.BoughtAt = 133'512'345'678'901'234;  // a file time, beyond 2^53
    c.Miles = std::numeric_limits<uint32_t>::max();
    c.Serial = std::numeric_limits<uint64_t>::max();
    c.Speed = 0.1f;
    c.Odometer = 1.0 / 3.0;
    c.Body = static_cast<Paint>(200);  // no enumerator names it
    c.Name = "Zoë's \"car\"\n";
    c.Upgrades = {3, -7, 0};
    c.Notes = AwkwardTexts();
    c.Seats = {true, false};
    c.Laps = {{}, {1.0f, -0.0f, 1e-45f, std::numeric_limits<float>::max(), 3.4e-5f, 16777216.0f}};
    c.Spare = {0.25f, "Hoop", Paint::Blue};
    c.Wheels = {{0.5f, "", Paint::Red}, {1e10f, "ü", Paint::Blue}};
    c.Stickers = {{4}, {5}};
    c.Colours.Add(3, 11);
    c.Seat = {1.5f, -2.0f, 0.1f};
    c.Extra = Value::object({{"nested", Value::array({1, "two", nullptr})}});
    return c;
}

TEST(SaveText, ARecordListingItsFieldsIsWrittenAsItsJsonDump) {
    Engine::Testing::LogCapture log;
    Car car = SampleCar();
    const std::string expected = Engine::Json::Dump(Engine::Json::ToValue(car));
    EXPECT_EQ(Text(car), expected);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);

    // A value that is not JSON: written as 0.0 and logged, under its field's name, as before.
    car.Speed = std::numeric_limits<float>::quiet_NaN();
    car.Samples = {std::numeric_limits<float>::infinity()};
    car.Odometer = -std::numeric_limits<double>::infinity();
    const std::string expectedNonFinite = Engine::Json::Dump(Engine::Json::ToValue(car));
    const auto warnings = log.Messages();
    log.Clear();
    EXPECT_EQ(Text(car), expectedNonFinite);
    ASSERT_EQ(log.Messages().size(), warnings.size());
    for (size_t i = 0; i < warnings.size(); ++i) EXPECT_EQ(log.Messages()[i].Text, warnings[i].Text);
    EXPECT_TRUE(log.Contains("\"Samples\""));
}

TEST(SaveText, SavingARecordWritesTheDumpAndLoadsItBack) {
    Engine::Testing::TempDataFolder data;
    Framework::Data::Storage::Reset();
    const Car car = SampleCar();
    Framework::Data::Storage::Save(car, Framework::Data::SaveFormat::JSON);
    const auto saved = Engine::FileSystem::Real().ReadAll(data.File("data.gd"));
    EXPECT_EQ(saved, Engine::Json::Dump(Engine::Json::ToValue(car)));
    // Read back through the same field list (broken UTF-8 comes back as U+FFFD, as it was written).
    auto loaded = Framework::Data::Storage::Load<Car>(Framework::Data::SaveFormat::JSON);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(Engine::Json::Dump(Engine::Json::ToValue(*loaded)), saved);
    EXPECT_EQ(loaded->BoughtAt, car.BoughtAt);
    EXPECT_EQ(loaded->Wheels.size(), 2u);

    // A smaller save after a larger one: the kept buffer holds nothing of the first.
    Framework::Data::Storage::Save(Wheel{0.5f, "x", Paint::Blue}, Framework::Data::SaveFormat::JSON);
    EXPECT_EQ(Engine::FileSystem::Real().ReadAll(data.File("data.gd")),
              Engine::Json::Dump(Engine::Json::ToValue(Wheel{0.5f, "x", Paint::Blue})));
    Framework::Data::Storage::Reset();
}

}  // namespace
