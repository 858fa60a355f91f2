/*
 * Pins down the edge cases of the helpers for arrays, lists, sets, two-dimensional arrays and
 * enums: missing elements, nulls, empty input, bounds past the end and exclusions that leave no
 * choice. Most tests run a table of rows through one helper and compare the result with a
 * worked-out answer. Random helpers draw from ScriptedRandom, which turns each pick into fixed
 * arithmetic: a fraction times the number of choices, rounded down, is the position. Its
 * destructor clears the shared source, so one script has to end before the next is set up.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "framework/collections/CollectionsExtensions.h"
#include "framework/collections/EnumExtensions.h"
#include "framework/tests/collections/ScriptedRandom.h"
#include "testing/SteppedLoop.h"

namespace {

using Halcyra::Extensions::CollectionsExtensions;
using Halcyra::Extensions::EnumExtensions;
using Halcyra::Extensions::List;
using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

using FrameworkTesting::ScriptedRandom;

// Elements from index start on move one place left, and each place they leave is set to the
// default; the move stops before the last index. With {1, 2, 3, 4, 5} and start 2, the 3 goes to
// index 1, the 4 to index 2, index 3 becomes 0 and the 5 stays. A caller that wants a clean gap
// needs an unused last slot, as in the first row.
TEST(CollectionsExtensions, ShiftLeftKeepsTheLastSlotAsItIs) {
    struct Row {
        Ints array;
        int start;
        Ints expected;
    } rows[] = {
        {{1, 2, 3, 4, 0}, 2, {1, 3, 4, 0, 0}},  // the dictionary's removal: the gap closes
        {{1, 2, 3, 4, 5}, 2, {1, 3, 4, 0, 5}},  // the last element is neither moved nor cleared
        {{1, 2, 3}, 1, {2, 0, 3}},              // from the first place
        {{1, 2}, 5, {1, 2}},                    // a start past the end moves nothing
        {{7}, 1, {7}},                          //
        {{1, 2, 3}, 0, {2, 0, 3}},              // a start below 1 is taken as 1
    };
    for (auto& row : rows) {
        // ShiftLeft edits the array it is given, so it works on a copy of the row.
        Ints array = row.array;
        CollectionsExtensions::ShiftLeft(array, row.start);
        EXPECT_EQ(array, row.expected);
    }
}

// Where there is no neighbour the result is the element type's default. The vector takes the array
// overload and List the list overload; they part only when the element is missing, where the array
// result is what an index of -1 plus one would give: position 0.
TEST(CollectionsExtensions, NeighboursOnArraysAndListsDifferOnlyForAMissingElement) {
    const Texts abc{"a", "b", "c"};
    const List<std::string> list{"a", "b", "c"};
    struct Row {
        const char* element;
        bool looped;
        const char* arrayNext;
        const char* listNext;
        const char* previous;  // the same for arrays and lists
    } rows[] = {
        {"a", false, "b", "b", ""},   // inside: the next one; nothing before the first
        {"a", true, "b", "b", "c"},   // the first wraps back to the last
        {"b", false, "c", "c", "a"},  //
        {"c", false, "", "", "b"},    // nothing after the last
        {"c", true, "a", "a", "b"},   // unless looped
        {"x", false, "a", "", ""},    // a missing element: an array starts over, a list has no neighbour
        {"x", true, "a", "", ""},     // whatever isLooped says
    };
    for (const auto& row : rows) {
        EXPECT_EQ(CollectionsExtensions::GetNextElement(abc, row.element, row.looped), row.arrayNext)
            << row.element;
        EXPECT_EQ(CollectionsExtensions::GetNextElement(list, row.element, row.looped), row.listNext)
            << row.element;
        EXPECT_EQ(CollectionsExtensions::GetPreviousElement(abc, row.element, row.looped), row.previous);
        EXPECT_EQ(CollectionsExtensions::GetPreviousElement(list, row.element, row.looped), row.previous);
    }
    // A lone element is its own neighbour when looped and has none otherwise. An empty array has
    // no first element to start over at, so even a looped call gives the default.
    const Texts one{"a"};
    EXPECT_EQ(CollectionsExtensions::GetNextElement(one, "a", true), "a");
    EXPECT_EQ(CollectionsExtensions::GetPreviousElement(one, "a", true), "a");
    EXPECT_EQ(CollectionsExtensions::GetNextElement(one, "a"), "");
    EXPECT_EQ(CollectionsExtensions::GetNextElement(Texts{}, "a", true), "");
}

TEST(CollectionsExtensions, NullsAreNeverFoundByIndexOfButAreByContains) {
    auto x = std::make_shared<int>(1);
    const std::vector<std::shared_ptr<int>> array{nullptr, x};
    EXPECT_EQ(CollectionsExtensions::IndexOf(array, x), 1);
    // Slot 0 does hold a null, yet the search reports it as missing. Code that needs to know
    // whether a null is present has to ask Contains.
    EXPECT_EQ(CollectionsExtensions::IndexOf(array, nullptr), -1);
    EXPECT_TRUE(CollectionsExtensions::Contains(array, nullptr));
    EXPECT_FALSE(CollectionsExtensions::Contains(array, std::make_shared<int>(1)))
        << "objects compare by identity";
    EXPECT_EQ(CollectionsExtensions::GetNextElement(array, nullptr), nullptr)
        << "not found: the first element";
    // The comparer gets the array element first and the sought value second. Seeking 4 finds
    // nothing, as neither 4 + 1 nor 5 + 1 is 4; with the arguments swapped it would have matched
    // the 5. Seeking 6 matches the 5 at index 1.
    EXPECT_EQ(CollectionsExtensions::IndexOf(Ints{4, 5, 4}, 4, [](int a, int b) { return a + 1 == b; }), -1);
    EXPECT_EQ(CollectionsExtensions::IndexOf(Ints{4, 5, 4}, 6, [](int a, int b) { return a + 1 == b; }), 1);
}

TEST(CollectionsExtensions, AddMakesANewArrayAndAMissingOneStaysMissing) {
    const Ints given{1, 2};
    EXPECT_EQ(CollectionsExtensions::Add(given, 3), (Ints{1, 2, 3}));
    EXPECT_EQ(given, (Ints{1, 2}));
    // The cast gives the null a type from which the pointer overload can be chosen. That overload
    // returns an optional, so a missing array stays distinct from an empty one.
    EXPECT_FALSE(CollectionsExtensions::Add(static_cast<const Ints*>(nullptr), 3).has_value());
    EXPECT_EQ(CollectionsExtensions::Add(&given, 3), (Ints{1, 2, 3}));

    Ints target{0, 0};
    // The shorter target sets the limit: 7 and 8 are copied, 9 is dropped and the target keeps its
    // size.
    CollectionsExtensions::CopyTo(Ints{7, 8, 9}, target);
    EXPECT_EQ(target, (Ints{7, 8}));
}

// Repeats are not counted. {a, a, b} and {a, b, b} pass because both have three elements and every
// element of one occurs in the other. Use it for collections without duplicates if true has to
// mean the same contents.
TEST(CollectionsExtensions, EqualWithoutOrderComparesLengthsAndMembershipOnly) {
    EXPECT_TRUE(CollectionsExtensions::IsEqualWithoutOrder(Texts{"a", "a", "b"}, Texts{"a", "b", "b"}));
    EXPECT_TRUE(CollectionsExtensions::IsEqualWithoutOrder(Texts{"b", "a"}, Texts{"a", "b"}));
    EXPECT_FALSE(CollectionsExtensions::IsEqualWithoutOrder(Texts{"a", "b"}, Texts{"a", "b", "c"}));
    EXPECT_FALSE(CollectionsExtensions::IsEqualWithoutOrder(Texts{"a", "c"}, Texts{"a", "b"}));
}

// A first draw covers the whole array; only if it hits the excluded value does a second draw
// choose among the others. For {7, 8, 9} without 7, fraction 0.0 hits 7, then 0.9 over the two
// left gives 0.9 * 2 = 1.8, position 1, which is 9.
TEST(CollectionsExtensions, RandomPickAvoidingAnElementAlwaysEnds) {
    struct Row {
        Ints array;
        int except;
        std::vector<float> script;  // fractions the shared generator answers
        int expected;
    } rows[] = {
        {{7}, 7, {0.0f}, 7},              // a single element is the answer even when excluded
        {{7, 8}, 7, {0.0f, 0.0f}, 8},     // the excluded one is drawn first, then the other
        {{7, 8}, 7, {0.9f}, 8},           // a first draw that avoids it stands
        {{7, 7, 7}, 7, {0.0f}, 7},        // nothing else exists: ends like a one-element array
        {{7, 8, 9}, 7, {0.0f}, 8},        // a generator stuck on the excluded one still ends
        {{7, 8, 9}, 7, {0.0f, 0.9f}, 9},  // the others are picked uniformly
    };
    for (const auto& row : rows) {
        ScriptedRandom random(row.script);
        EXPECT_EQ(CollectionsExtensions::GetRandomElement(row.array, row.except), row.expected);
        // The bound of two draws is what guarantees an end: redrawing until the value differs
        // would loop for ever on a script that keeps answering 0.0.
        EXPECT_LE(random.Draws(), 2);
    }
    ScriptedRandom stuck({0.0f});
    EXPECT_EQ(CollectionsExtensions::GetRandomElement(Texts{"x", "y"}, "x"), "y");
    // With nothing to draw from, the result is the default and not an error.
    EXPECT_EQ(CollectionsExtensions::GetRandomElement(Ints{}, 1), 0);
}

TEST(CollectionsExtensions, RandomPickAvoidingASequenceAlwaysEnds) {
    struct Row {
        Ints array;
        Ints except;
        float draw;
        int expected;
    } rows[] = {
        {{1, 2, 3}, {2}, 0.0f, 1},        // not excluded: the first draw stands
        {{1, 2, 3}, {1}, 0.0f, 2},        // excluded and the sequence is shorter: another one
        {{1, 2, 3}, {1, 2, 3}, 0.0f, 1},  // as long as the array and holding the draw: it stands
        {{1, 1, 1}, {1, 2}, 0.0f, 1},     // shorter but holding every element: ends on the draw
    };
    for (const auto& row : rows) {
        // One fraction answers every draw of the row, so a second pick has to come from a reduced
        // set of choices to give another element.
        ScriptedRandom random({row.draw});
        EXPECT_EQ(CollectionsExtensions::GetRandomElement(row.array, row.except), row.expected);
    }
    ScriptedRandom random({0.0f});
    // The exclusion may be another kind of container. Fraction 0.0 first hits 1, which is
    // excluded; without 1 and 2 only 3 is left.
    EXPECT_EQ(CollectionsExtensions::GetRandomElement(Ints{1, 2, 3}, std::set<int>{1, 2}), 3);
}

TEST(CollectionsExtensions, RangedListPickNeverTakesTheUpperBound) {
    const Ints list{10, 11, 12, 13, 14};
    struct Row {
        int start;
        int end;
        float draw;
        int expected;
    } rows[] = {
        {1, 3, 0.0f, 11},   // the lowest position
        {1, 3, 0.99f, 12},  // the end itself is never picked
        {2, 9, 0.99f, 13},  // an end past the list is lowered to Count - 1, still exclusive
        {3, 3, 0.5f, 13},   // equal bounds pick that position
        {3, 2, 0.5f, 0},    // reversed bounds give the default
        {7, 9, 0.5f, 0},    // a start outside the list gives the default
    };
    for (const auto& row : rows) {
        ScriptedRandom random({row.draw});
        EXPECT_EQ(CollectionsExtensions::GetRandomElement(list, row.start, row.end), row.expected)
            << row.start << ".." << row.end;
    }
    // Equal bounds pick a position only if it exists; on an empty list they give the default.
    EXPECT_EQ(CollectionsExtensions::GetRandomElement(Ints{}, 0, 0), 0);
}

// The second argument is an element, not a position. The first three calls change nothing: 1 is
// already first, 3 is already last and 9 is not in the list.
TEST(CollectionsExtensions, ListEditsLeaveTheEndsAlone) {
    Ints list{1, 2, 3};
    CollectionsExtensions::MoveUp(list, 1);
    CollectionsExtensions::MoveDown(list, 3);
    CollectionsExtensions::MoveUp(list, 9);
    EXPECT_EQ(list, (Ints{1, 2, 3}));
    // Moving 3 up gives {1, 3, 2}, then moving 1 down gives {3, 1, 2}: each call swaps the element
    // with one neighbour.
    CollectionsExtensions::MoveUp(list, 3);
    CollectionsExtensions::MoveDown(list, 1);
    EXPECT_EQ(list, (Ints{3, 1, 2}));
    EXPECT_EQ(CollectionsExtensions::GetLast(list), 2);
    CollectionsExtensions::RemoveLast(list);
    EXPECT_EQ(list, (Ints{3, 1}));
    Ints empty;
    CollectionsExtensions::RemoveLast(empty);
    EXPECT_EQ(CollectionsExtensions::GetLast(empty), 0);

    std::set<int> set{1};
    CollectionsExtensions::AddIfNotContains(set, 1);
    CollectionsExtensions::AddIfNotContains(set, 2);
    CollectionsExtensions::RemoveIfContains(set, 1);
    EXPECT_EQ(set, (std::set<int>{2}));
    Ints repeats{4, 5, 4};
    CollectionsExtensions::RemoveIfContains(repeats, 4);
    EXPECT_EQ(repeats, (Ints{5, 4})) << "one occurrence goes";
}

TEST(CollectionsExtensions, DestroyedSceneObjectsCountAsNullButNullReferencesAreAdded) {
    Engine::Testing::SteppedLoop loop;
    Engine::Ref<Engine::SceneObject> alive = Engine::SceneObject::Create("alive");
    Engine::Ref<Engine::SceneObject> gone = Engine::SceneObject::Create("gone");
    Engine::Object::Destroy(gone.Get());
    // The object is expected to be gone only after this step, and the checks below need a
    // reference whose object has really been destroyed.
    loop.Step();
    ASSERT_FALSE(gone.IsAlive());

    using Objects = std::vector<Engine::Ref<Engine::SceneObject>>;
    // A missing collection counts as having nulls, while an empty one does not, so a caller can
    // use this one test before walking the elements.
    EXPECT_TRUE(CollectionsExtensions::IsHaveNullElements(static_cast<const Objects*>(nullptr)));
    EXPECT_FALSE(CollectionsExtensions::IsHaveNullElements(Objects{}));
    EXPECT_FALSE(CollectionsExtensions::IsHaveNullElements(Objects{alive}));
    EXPECT_TRUE(CollectionsExtensions::IsHaveNullElements(Objects{alive, gone}));
    EXPECT_TRUE(CollectionsExtensions::IsHaveNullElements(Objects{alive, nullptr}));

    Objects into;
    CollectionsExtensions::AddRangeWithoutNulls(into, Objects{alive, gone, nullptr});
    // Only the destroyed object is filtered out, so the result may still hold nulls and has to be
    // checked before use.
    ASSERT_EQ(into.size(), 2u);
    EXPECT_EQ(into[0], alive);
    EXPECT_EQ(into[1].Raw(), nullptr) << "a null reference itself is added";
}

TEST(CollectionsExtensions, ShuffleKeepsTheElementsInANewArray) {
    EXPECT_TRUE(CollectionsExtensions::Shuffle(Ints{}).empty());
    EXPECT_EQ(CollectionsExtensions::Shuffle(Ints{5}), Ints{5});
    Ints many(50);
    for (int i = 0; i < 50; ++i) many[static_cast<std::size_t>(i)] = i;
    // A fixed seed makes the order repeatable, so the check that it differs from the input cannot
    // fail by chance from run to run.
    Engine::SystemRandom seeded(7);
    Ints shuffled = CollectionsExtensions::Shuffle(many, seeded);
    EXPECT_NE(shuffled, many);
    // The input ascends from 0 to 49, so sorting the result has to restore it exactly; a lost or
    // doubled element would show.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, many);
}

TEST(CollectionsExtensions, TwoDimensionalArraysCompareByPositionAndDrawRowThenColumn) {
    Halcyra::Array2D<int> grid(2, 3);
    grid(1, 2) = 9;
    Halcyra::Array2D<int> copy(2, 3);
    CollectionsExtensions::Copy(grid, copy);
    EXPECT_TRUE(CollectionsExtensions::IsEqual(grid, copy));
    EXPECT_FALSE(CollectionsExtensions::IsEqual(grid, Halcyra::Array2D<int>(3, 2)))
        << "same count, other shape";
    EXPECT_FALSE(CollectionsExtensions::IsEqual(grid, Halcyra::Array2D<int>(2, 2)));
    // The row is drawn first, 0.9 * 2 = 1.8 giving 1, then the column, 0.9 * 3 = 2.7 giving 2.
    // That is the cell set to 9 above.
    ScriptedRandom random({0.9f, 0.9f});
    EXPECT_EQ(CollectionsExtensions::GetRandomElement(grid), 9);
    EXPECT_EQ(CollectionsExtensions::GetRandomElement(Halcyra::Array2D<int>{}), 0);
}

enum class Lane { Left, Middle, Right };
enum class Single { Only };

}  // namespace

// A specialisation has to stand in a namespace that encloses Halcyra, so the unnamed namespace is
// closed here and opened again below. It also has to come before the first use of the helpers with
// this enum.
template <>
struct Halcyra::EnumValues<Lane> {
    static constexpr std::array Values{Lane::Left, Lane::Middle, Lane::Right};
};
// An enum with one constant is the case in which excluding a value leaves nothing else to draw.
template <>
struct Halcyra::EnumValues<Single> {
    static constexpr std::array Values{Single::Only};
};

namespace {

TEST(EnumExtensions, DrawsDeclaredConstantsAndAvoidingTheOnlyOneEnds) {
    EXPECT_EQ(EnumExtensions::GetLength<Lane>(nullptr), 3);
    {
        ScriptedRandom random({0.5f});
        // Nothing in a null argument tells which enum is meant, so it is named in angle brackets.
        // 0.5 * 3 = 1.5 gives position 1, Middle.
        EXPECT_EQ(EnumExtensions::GetRandomValue<Lane>(nullptr), Lane::Middle);
        EXPECT_EQ(EnumExtensions::GetRandomElement(Lane::Left), Lane::Middle)
            << "the argument only fixes the type";
    }
    {
        ScriptedRandom stuck({0.0f});
        // The draw of 0.0 hits Left, which is excluded; the same fraction over Middle and Right
        // then gives Middle.
        EXPECT_EQ(EnumExtensions::GetRandomValue<Lane>(nullptr, Lane::Left), Lane::Middle);
        EXPECT_EQ(EnumExtensions::GetRandomValue<Single>(nullptr, Single::Only), Single::Only);
    }
}

}  // namespace
