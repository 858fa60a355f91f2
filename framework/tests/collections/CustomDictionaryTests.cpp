/*
 * Exercises a dictionary that keeps its pairs in insertion order in two parallel arrays, keys and
 * values, with a count that marks where the used part ends. The tests hold it to three rules: both
 * arrays have the same length, slots past the count hold defaults, and at least one slot is spare
 * after pairs have been added. Growth, removal, copying and reading from JSON are each checked
 * against these rules. Stepping by key and the helper for a standard map are covered as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "framework/collections/CustomDictionary.h"
#include "framework/collections/CustomDictionaryExtensions.h"
#include "framework/collections/CustomDictionaryJson.h"
#include "framework/collections/DictionaryExtensions.h"
#include "testing/LogCapture.h"

namespace {

using Engine::LogType;
using External::CustomDictionary;
using External::Extensions::CustomDictionaryExtensions;
using IntMap = CustomDictionary<int32_t, int32_t>;
using Ints = std::vector<int32_t>;

// The all-zero defaults are what spare slots of the paint dictionary hold and write out. Equality
// is needed to compare whole value arrays after reading back.
struct PaintRecord {
    int32_t Color = 0;
    float Gloss = 0.0f;
    bool operator==(const PaintRecord&) const = default;
};
// The names and their order are part of the saved text that a test below compares character by
// character.
void to_json(Engine::Json::Value& j, const PaintRecord& p) {
    Engine::Json::Write(j, "Color", p.Color);
    Engine::Json::Write(j, "Gloss", p.Gloss);
}
// Reads under the same names that to_json writes; a name changed on one side only would break the
// round trip.
void from_json(const Engine::Json::Value& j, PaintRecord& p) {
    Engine::Json::Read(j, "Color", p.Color);
    Engine::Json::Read(j, "Gloss", p.Gloss);
}

// Derived dictionaries of the game add nothing but a capacity.
class CarPaints : public CustomDictionary<int32_t, PaintRecord> {
public:
    CarPaints() : CustomDictionary(10) {}
};

// Keys start at 1 and values are ten times the key, so a 0 in a result can only be a default and
// never one of these pairs.
IntMap Filled(int capacity, int pairs) {
    IntMap map(capacity);
    for (int i = 1; i <= pairs; ++i) map.Add(i, i * 10);
    return map;
}

// Growth happens within the Add that fills the last slot, not in the next one. From 10 slots, the
// tenth pair makes 13, the thirteenth 16 and the sixteenth 19.
TEST(CustomDictionary, GrowsByThreeWhenTheLastSlotIsTakenAndClearKeepsTheCapacity) {
    struct Row {
        int adds;
        int capacity;  // after the adds, from capacity 10
    } rows[] = {
        {0, 10},   // a new dictionary has its full capacity
        {9, 10},   // the tenth slot is still spare
        {10, 13},  // the tenth pair takes the last slot: three more
        {12, 13},  //
        {13, 16},  // and again at the thirteenth
        {16, 19},  // growth is by three, never doubling
    };
    for (const auto& row : rows) {
        IntMap map = Filled(10, row.adds);
        EXPECT_EQ(map.Capacity(), row.capacity) << row.adds;
        EXPECT_EQ(map.Keys().size(), map.Values().size());
        EXPECT_EQ(map.Count(), row.adds);
        EXPECT_LT(map.Count(), map.Capacity()) << "a spare slot always remains";
    }
    // Thirteen pairs leave 16 slots; Clear resets all of them to defaults but does not shrink the
    // arrays.
    IntMap map = Filled(10, 13);
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_EQ(map.Keys(), Ints(16, 0));
    EXPECT_EQ(map.Values(), Ints(16, 0));
}

TEST(CustomDictionary, DuplicateKeysAndRemovalKeepInsertionOrderPacked) {
    IntMap map;
    map.Add(5, 1);
    map.Add(6, 2);
    map.Add(5, 3);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.GetValue(5), 1) << "the earlier pair wins";
    EXPECT_EQ(map.KeyOf(3), 5);

    // The keys are 5, 6, 5 and only the first 5 goes. The later pairs move one place left and the
    // slot they leave is set to 0, so no stale pair lies behind the count.
    map.Remove(5);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.GetValue(5), 3) << "the later pair is found once the earlier one is gone";
    EXPECT_EQ(map.Keys(), (Ints{6, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(map.Values(), (Ints{2, 3, 0, 0, 0, 0, 0, 0, 0, 0}));

    IntMap three = Filled(10, 3);
    three.Remove(2);
    EXPECT_EQ(three.PairAt(0), std::make_pair(1, 10));
    EXPECT_EQ(three.PairAt(1), std::make_pair(3, 30));
    EXPECT_EQ(three.PairAt(2), std::make_pair(0, 0));
}

// Key 0 is the telling case, because every spare slot holds 0 as its key. A search has to stop at
// the count; going on through the arrays, it would find the spare slot at index 2.
TEST(CustomDictionary, MissingKeysGiveDefaultsAndChangeNothing) {
    IntMap map = Filled(10, 2);  // keys 1 and 2; no pair holds key 0
    // Starting from 99 shows that a failed lookup overwrites the output with the default.
    int32_t value = 99;
    EXPECT_FALSE(map.TryGetValue(0, value));
    EXPECT_EQ(value, 0);
    map.Remove(0);
    // SetValue changes existing pairs only; inserting is left to Add or AddOrSetValue.
    map.SetValue(7, 70);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.KeyOf(70), 0);
    EXPECT_EQ(map.PairAt(5), std::make_pair(0, 0)) << "a spare slot reads as the default pair";
    EXPECT_EQ(map.PairAt(-1), std::make_pair(0, 0)) << "outside the arrays too";
    EXPECT_EQ(map.PairAt(1000), std::make_pair(0, 0));

    // Key 0 is a valid key once it is really added. The first call finds no pair and inserts one,
    // the second finds it and replaces the value, so the count rises only once.
    CustomDictionaryExtensions::AddOrSetValue(map, 0, 5);
    EXPECT_EQ(map.Count(), 3);
    CustomDictionaryExtensions::AddOrSetValue(map, 0, 6);
    EXPECT_EQ(map.Count(), 3);
    EXPECT_EQ(map.GetValue(0), 6);

    CustomDictionary<std::shared_ptr<std::string>, int32_t> byObject;
    byObject.Add(nullptr, 1);
    EXPECT_EQ(byObject.IndexOfKey(nullptr), -1) << "a stored null key never matches";
}

TEST(CustomDictionary, CopiesAreIndependentAndZeroLengthArraysGrow) {
    IntMap source = Filled(10, 3);
    IntMap copy(source);
    copy.Add(4, 40);
    copy.Remove(1);
    EXPECT_EQ(source.Count(), 3);
    EXPECT_EQ(source.GetValue(1), 10);

    // A missing source gives arrays of length zero, with no spare slot. Add therefore has to make
    // room before it can store the first pair.
    IntMap empty(static_cast<const IntMap*>(nullptr));
    EXPECT_EQ(empty.Capacity(), 0);
    empty.Add(1, 1);
    EXPECT_EQ(empty.Count(), 1);
    EXPECT_LT(empty.Count(), empty.Capacity());

    IntMap self = Filled(10, 3);
    // The number of pairs to add has to be fixed beforehand. Each Add raises the count, so a loop
    // that checked the live count of the same object would never end.
    self.AddRange(self);
    EXPECT_EQ(self.Count(), 6) << "adding itself ends after its own pairs";
    self.AddRange(nullptr);
    EXPECT_EQ(self.Count(), 6);
}

// With a loop, a missing key enters at the first pair going forward and at the last going back, so
// key 9 gives 1 and 3.
TEST(CustomDictionary, SteppingByKeyWrapsOnlyWhenAsked) {
    const IntMap map = Filled(10, 3);  // keys 1, 2, 3
    const IntMap one = Filled(10, 1);
    const IntMap none(10);
    struct Row {
        const IntMap* map;
        int32_t key;
        bool loop;
        int32_t next;
        int32_t previous;
    } rows[] = {
        {&map, 2, false, 3, 1},  // inside: the neighbours
        {&map, 3, false, 0, 2},  // the last has no next without a loop
        {&map, 3, true, 1, 2},   // and the first with one
        {&map, 1, true, 2, 3},   // the first wraps back to the last
        {&map, 1, false, 2, 0},  //
        {&map, 9, true, 1, 3},   // a missing key starts at an end with a loop
        {&map, 9, false, 0, 0},  // and gives the default without
        {&one, 1, true, 1, 1},   // a single pair is its own neighbour
        {&one, 1, false, 0, 0},  //
        {&none, 1, true, 0, 0},  // an empty dictionary gives the default
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CustomDictionaryExtensions::GetNextKey(*row.map, row.key, row.loop), row.next) << row.key;
        EXPECT_EQ(CustomDictionaryExtensions::GetPreviousKey(*row.map, row.key, row.loop), row.previous)
            << row.key;
        // One formula serves every row: a found key has ten times itself as its value, and the
        // default key 0 goes with the default value 0.
        EXPECT_EQ(CustomDictionaryExtensions::GetNextValue(*row.map, row.key, row.loop), row.next * 10)
            << row.key;
        EXPECT_EQ(CustomDictionaryExtensions::GetPreviousValue(*row.map, row.key, row.loop),
                  row.previous * 10);
    }
}

TEST(CustomDictionary, SavedFormHoldsFullArraysAndReadsBackTheSame) {
    CarPaints paints;
    paints.Add(3, {1, 0.5f});
    paints.Add(8, {2, 0.25f});
    paints.Add(1, {3, 1.0f});
    const std::string text = Engine::Json::DumpCompact(Engine::Json::ToValue(paints));
    const std::string zero = R"({"Color":0,"Gloss":0.0})";
    std::string values = R"({"Color":1,"Gloss":0.5},{"Color":2,"Gloss":0.25},{"Color":3,"Gloss":1.0})";
    // Spare slots are saved too. Three pairs out of a capacity of ten leave seven zero records,
    // for i from 3 to 9.
    for (int i = 3; i < 10; ++i) values += "," + zero;
    EXPECT_EQ(text, R"({"keys":[3,8,1,0,0,0,0,0,0,0],"values":[)" + values + R"(],"count":3})");

    // The capture has to start before parsing, since a repair would log its warning during the
    // read.
    Engine::Testing::LogCapture log;
    const auto back = Engine::Json::ParseRecord<CarPaints>(text);
    EXPECT_EQ(back.Keys(), paints.Keys());
    EXPECT_EQ(back.Values(), paints.Values());
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(log.Count(LogType::Warning), 0) << "a sound dictionary is not repaired";
}

// The steps build on one another. In the first row the arrays are cut to the shorter length, 2;
// the count of 2 then fills them, so three slots are added, making 5. A count of 40 is lowered to
// 3, the length before growth, and only then do the arrays grow to 6.
TEST(CustomDictionary, DamagedSavedFormIsRepairedToStayInsideItsArrays) {
    struct Row {
        const char* json;
        int count;
        int capacity;
        const char* logged;  // a fragment of the repair line
    } rows[] = {
        {R"({"keys":[1,2,3,0],"values":[10,20],"count":2})", 2, 5,
         "arrays cut to 2"},  // cut, then no spare: grown
        {R"({"keys":[1,2,0],"values":[10,20,0],"count":-4})", 0, 3, "count set to 0"},  // a negative count
        {R"({"keys":[1,2,0],"values":[10,20,0],"count":40})", 3, 6, "count set to 3"},  // past the arrays
        {R"({"keys":[1,2,3],"values":[10,20,30],"count":3})", 3, 6, "grown to 6"},      // no spare slot left
        {R"({"keys":[],"values":[],"count":0})", 0, 3, "grown to 3"},                   // no slot at all
        {R"({"keys":[1,9,7],"values":[10,90,0],"count":1})", 1, 3,
         "2 spare slots cleared"},  // junk past the count
    };
    for (const auto& row : rows) {
        // A new capture for each row keeps repair lines of earlier rows out of the count.
        Engine::Testing::LogCapture log;
        IntMap map = Engine::Json::ParseRecord<IntMap>(row.json);
        EXPECT_EQ(map.Count(), row.count) << row.json;
        EXPECT_EQ(map.Capacity(), row.capacity) << row.json;
        EXPECT_EQ(map.Keys().size(), map.Values().size());
        EXPECT_EQ(log.Count(LogType::Warning, row.logged), 1) << row.json;
        // Reading at the count is the first spare slot, which exists because repair leaves room
        // for one.
        EXPECT_EQ(map.PairAt(map.Count()), std::make_pair(0, 0));
        for (int i = map.Count(); i < map.Capacity(); ++i)
            EXPECT_EQ(map.PairAt(i), std::make_pair(0, 0)) << "spare slots hold defaults";
        // The repaired dictionary works normally from here.
        map.Add(100, 1000);
        EXPECT_EQ(map.GetValue(100), 1000);
        // Rows whose count came out as 0 have no key 1, so there the removal changes nothing.
        map.Remove(1);
        EXPECT_LT(map.Count(), map.Capacity());
    }
}

TEST(DictionaryExtensions, AddOrSetValueOverwritesOrInserts) {
    std::map<std::string, float> bonus{{"engine", 1.0f}};
    Extensions::DictionaryExtensions::AddOrSetValue(bonus, std::string("engine"), 2.5f);
    Extensions::DictionaryExtensions::AddOrSetValue(bonus, std::string("tyres"), 0.5f);
    // Comparing the whole map also shows that overwriting added no second entry.
    EXPECT_EQ(bonus, (std::map<std::string, float>{{"engine", 2.5f}, {"tyres", 0.5f}}));
}

}  // namespace
