/*
 * Checks the small helper functions for numbers, text, vectors, colours, scene objects and private
 * fields. The pure ones run through tables of input and expected result, with weight on the edges:
 * limits of the integer range, NaN, null, empty text and characters of several bytes. Random
 * helpers get their draws from a ScriptedRandom, so their bounds can be tested exactly. The
 * helpers for scene objects use a fixture with a loop stepped by hand and a captured log, because
 * fades and destruction need frames to pass and refusals show up as logged messages.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "framework/extensions/ButtonExtensions.h"
#include "framework/extensions/CanvasExtensions.h"
#include "framework/extensions/ColorExtensions.h"
#include "framework/extensions/EditorExtensions.h"
#include "framework/extensions/FloatExtensions.h"
#include "framework/extensions/FrameworkExtensions.h"
#include "framework/extensions/LayerExtensions.h"
#include "framework/extensions/MathExtensions.h"
#include "framework/extensions/ReflectionExtensions.h"
#include "framework/extensions/SceneObjectsExtensions.h"
#include "framework/extensions/ShaderTool.h"
#include "framework/extensions/StringExtensions.h"
#include "framework/extensions/StringsExtensions.h"
#include "framework/extensions/TransformExtensions.h"
#include "framework/extensions/VectorExtensions.h"
#include "framework/tests/collections/ScriptedRandom.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"

namespace {

using namespace Halcyra::Extensions;
using Engine::LogType;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;

// The ends of the 32-bit range, where results must stop instead of wrapping round.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

using FrameworkTesting::ScriptedRandom;

TEST(FrameworkExtensions, GetPercentageTruncatesTowardZeroAndSaturates) {
    struct Row {
        int32_t value;
        float percentage;
        int32_t expected;
    } rows[] = {
        {7, 50.0f, 3},                                    // 3.5 truncates down
        {-7, 50.0f, -3},                                  // and toward zero below it
        {200, 12.5f, 25},                                 // exact
        {kIntMax, 1000.0f, kIntMax},                      // beyond the int range saturates
        {kIntMin, 1000.0f, kIntMin},                      //
        {5, std::numeric_limits<float>::quiet_NaN(), 0},  // NaN gives 0, not undefined behaviour
    };
    for (const auto& row : rows)
        EXPECT_EQ(FrameworkExtensions::GetPercentage(row.value, row.percentage), row.expected) << row.value;
    // The float version keeps the fraction that the integer version drops: 3.5 here against 3
    // above.
    EXPECT_FLOAT_EQ(FloatExtensions::GetPercentage(7.0f, 50.0f), 3.5f);
}

// The rows agree with adding half of nearest and then dividing with truncation: 14 + 5 = 19 gives
// 10, and 15 + 5 = 20 gives 20. Below zero the same steps turn -14 into -9 and so 0, and -15 into
// -10. For 2147483646 the multiple would be 2147483650, which is above the limit and is clamped.
TEST(MathExtensions, RoundComputesInSixtyFourBitsAndSaturates) {
    struct Row {
        int32_t i;
        int32_t nearest;
        int32_t expected;
    } rows[] = {
        {14, 10, 10},                         // below the half
        {15, 10, 20},                         // halves round up
        {0, 10, 0},                           //
        {149, 100, 100},                      //
        {-14, 10, 0},                         // negatives truncate toward zero, as written
        {-15, 10, -10},                       //
        {2147483640, 10, 2147483640},         // near the limit, no overflow needed
        {2147483646, 10, kIntMax},            // the sum passes the int range: saturated
        {kIntMax, 10, kIntMax},               //
        {600000000, 1000000000, 1000000000},  // nearest * 5 alone would overflow 32 bits
        {kIntMin, 10, -2147483640},           //
    };
    for (const auto& row : rows) EXPECT_EQ(MathExtensions::Round(row.i, row.nearest), row.expected) << row.i;

    // 5, 15 and 1 are not multiples of 10, while 0 and -10 are not positive. The value 14 is
    // harmless, so the refusal can only come from nearest.
    for (int32_t bad : {5, 0, -10, 15, 1}) {
        try {
            (void)MathExtensions::Round(14, bad);
            ADD_FAILURE() << "nearest " << bad << " must be refused";
        } catch (const ArgumentOutOfRangeError& e) {
            // Both the message and the parameter name are compared, so changing either one breaks
            // this test.
            EXPECT_STREQ(e.what(), "Must round to a positive multiple of 10");
            EXPECT_EQ(e.ParamName(), "nearest");
        }
    }
}

// The count covers the characters kept and not the dots, so a cut text is three characters longer
// than the count: 7 gives up to 10.
TEST(StringsExtensions, GetShortVersionCutsWholeCharacters) {
    struct Row {
        const char* text;
        int count;
        std::string expected;
    } rows[] = {
        {"0123456789", 7, "0123456..."},  // longer than the count: cut and dotted
        {"1234567", 7, "1234567"},        // exactly the count: unchanged
        {"abc", 7, "abc"},                //
        {"", 7, ""},                      //
        {nullptr, 7, ""},                 // a missing text gives the empty text
        {"abc", 0, "..."},                // nothing shown but the dots
        {"abc", -2, "..."},               // a negative count is taken as 0
        {"Александра", 7, "Алексан..."},  // characters, not bytes: no torn UTF-8
    };
    // A null text is printed as a word, because streaming a null char pointer is undefined.
    for (const auto& row : rows)
        EXPECT_EQ(Extensions::StringsExtensions::GetShortVersion(row.text, row.count), row.expected)
            << (row.text ? row.text : "null");
    // Without a count the limit is 7.
    EXPECT_EQ(Extensions::StringsExtensions::GetShortVersion("0123456789"), "0123456...");
}

TEST(StringExtensions, PasteValuesTreatsOnlyTheTextAsAPattern) {
    Engine::Testing::LogCapture log;
    // A placeholder may occur more than once and takes its value by index. Here {1} is filled
    // twice from the number 3, which is turned into text.
    EXPECT_EQ(StringExtensions::PasteValues("{0} owns {1} cars, {1}!", "Zoë", 3), "Zoë owns 3 cars, 3!");
    // The inserted value looks like a pattern itself. It has to come out unchanged, so the result
    // must not be scanned again after filling.
    EXPECT_EQ(StringExtensions::PasteValues("Hi {0}", "{1} {{0}}"), "Hi {1} {{0}}")
        << "data is never a pattern";
    EXPECT_EQ(log.Count(LogType::Warning), 0);

    // An open brace without an end and an index beyond the values given both leave the text as it
    // was, with one warning for each call.
    EXPECT_EQ(StringExtensions::PasteValues("100% {", 1), "100% {");
    EXPECT_EQ(StringExtensions::PasteValues("{2} left", 1), "{2} left");
    EXPECT_EQ(log.Count(LogType::Warning, "[StringExtensions]"), 2);

    // The first letter here takes two bytes in UTF-8, so raising the first byte alone would not
    // do. A brace has no upper case and stays as it is.
    EXPECT_EQ(StringExtensions::FirstCharToUpper("élan"), "Élan");
    EXPECT_EQ(StringExtensions::FirstCharToUpper("ёж"), "Ёж");
    EXPECT_EQ(StringExtensions::FirstCharToUpper("{0}"), "{0}");
    EXPECT_EQ(StringExtensions::FirstCharToUpper(""), "");
    EXPECT_EQ(StringExtensions::FirstCharToUpper(static_cast<const char*>(nullptr)), "");
}

// The draw is compared as less than or equal to the chance. That makes 0 succeed on a draw of
// exactly 0, so a caller who wants an event never to happen needs a value below 0.
TEST(FloatExtensions, ChancesAndJigglesStayInsideTheirBounds) {
    struct Row {
        float draw;  // fraction of the range 0..100
        float probability;
        bool expected;
    } rows[] = {
        {1.0f, 100.0f, true},  // 100 always succeeds, even on the highest draw
        {1.0f, 99.9f, false},  //
        {0.0f, 0.0f, true},    // the draw may equal the chance
        {0.0f, -1.0f, false},  // below 0 never succeeds, even on the lowest draw
    };
    for (const auto& row : rows) {
        // It is not passed to the helper, so it has to stay alive while the helper draws.
        ScriptedRandom random({row.draw});
        EXPECT_EQ(FloatExtensions::IsSuccessProbability(row.probability), row.expected) << row.probability;
    }
    {
        // With all draws at the lowest, Jiggle gives the lower bound: 9.3 for 10 by default, and 9
        // when both sides are set to 1. The next block does the same for the upper bound.
        ScriptedRandom low({0.0f});
        EXPECT_FLOAT_EQ(FloatExtensions::Jiggle(10.0f), 9.3f);
        EXPECT_FLOAT_EQ(FloatExtensions::Jiggle(10.0f, 1.0f, 1.0f), 9.0f);
    }
    {
        ScriptedRandom high({1.0f});
        EXPECT_FLOAT_EQ(FloatExtensions::Jiggle(10.0f), 10.7f);
        EXPECT_FLOAT_EQ(FloatExtensions::Jiggle(10.0f, 1.0f, 1.0f), 11.0f);
    }
    {
        // r1 is drawn before r2: r1 = 2 widens the lower side only.
        ScriptedRandom ordered({1.0f, 0.0f, 0.0f});
        // The three draws give 2 for r1, 0 for r2 and then the low end of the resulting range, 10
        // - 2 = 8. Were r2 drawn first, the lower side would be 0 wide and the result 10.
        EXPECT_FLOAT_EQ(FloatExtensions::Jiggle(10.0f, 0.0f, 2.0f), 8.0f);
    }
}

TEST(VectorExtensions, AnglesLayersAndComponents) {
    struct Row {
        Engine::Vector2 to;
        float degrees;
    } rows[] = {
        {{0, 1}, 90.0f},
        {{-1, 0}, 180.0f},
        {{1, 0}, 0.0f},
        {{0, -1}, -90.0f},
    };
    // Angles are measured from the positive x axis and are signed, so straight down is -90 and not
    // 270. The tolerance allows for rounding in the conversion to degrees.
    for (const auto& row : rows)
        EXPECT_NEAR(VectorExtensions::AngleBetweenToDots(nullptr, {0, 0}, row.to), row.degrees, 1e-4f);

    EXPECT_EQ(LayerExtensions::GetLayerNumber(1u << 8), 8);
    // An empty mask gives 0, the same answer as a mask with only layer 0 set, so the caller cannot
    // tell the two apart.
    EXPECT_EQ(LayerExtensions::GetLayerNumber(0), 0);
    EXPECT_EQ(LayerExtensions::GetLayerNumber(1), 0);
    EXPECT_EQ(LayerExtensions::GetLayerNumber(1u << 31), 31);
    EXPECT_EQ(LayerExtensions::GetLayerNumber(0b1100), 3) << "the highest bit of several";

    // A two-part vector comes back with three parts, and the missing z is 0.
    EXPECT_EQ(VectorExtensions::SetY(Engine::Vector2(1, 2), 5), Engine::Vector3(1, 5, 0));
    EXPECT_EQ(VectorExtensions::SetZ(Engine::Vector3(1, 2, 3), 9), Engine::Vector3(1, 2, 9));
    // |1 - (-2)| = 3. The differences in y and z do not count, and the result is not negative.
    EXPECT_FLOAT_EQ(VectorExtensions::GetXDistance({1, 5, 5}, {-2, 0, 0}), 3.0f);
    // Three different draws show that the axes are drawn in the order x, y, z. For a component of
    // 1 the draws 0, 0.5 and 1 give 0.5, 1 and 1.5, a range from half to one and a half times the
    // value.
    ScriptedRandom order({0.0f, 0.5f, 1.0f});
    EXPECT_EQ(VectorExtensions::GetRandomOffset(Engine::Vector3(1, 1, 1)), Engine::Vector3(0.5f, 1.0f, 1.5f));
    EXPECT_EQ(Extensions::ColorExtensions::SetAlpha(Engine::Color(0.1f, 0.2f, 0.3f, 1.0f), 0.5f),
              Engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
}

// ---- on scene objects ----

class SceneExtensions : public ::testing::Test {
protected:
    // Frames pass only when a test steps them, so the state in the middle of a fade can be checked
    // at a known time.
    Engine::Testing::SteppedLoop loop;
    Engine::Testing::LogCapture log;
};

// The flag decides more than case. With false a name matches when it contains the text, still with
// case respected; with true the whole name must be equal. The search visits a node, then its first
// child's whole subtree, then the next child.
TEST_F(SceneExtensions, FindChildWithNameSearchesTheParentThenEachSubtreeInOrder) {
    Ref<SceneObject> root = SceneObject::Create("CarRoot");
    Transform* r = root->transform();
    auto child = [](Transform* parent, const char* name) {
        return SceneObject::Create(name, parent)->transform();
    };
    Transform* body = child(r, "Body");
    // Two names contain "Paint", one under each of two siblings, so the result tells a depth-first
    // search from one that goes level by level.
    Transform* bodyPaint = child(body, "BodyPaint");
    Transform* wheel = child(r, "Wheel_FL");
    child(wheel, "RimPaint");
    // Differs from the start of "Wheel_FL" only in case, so the rows can show that case counts in
    // both modes.
    Transform* lower = child(r, "wheel");
    Transform* unnamed = child(r, "");
    struct Row {
        const char* name;
        bool matchCase;
        Transform* expected;
    } rows[] = {
        {"", false, r},               // every name contains the empty text
        {"", true, unnamed},          // an exact empty name
        {"Root", false, r},           // part of the parent's own name
        {"CarRoot", true, r},         // the parent matches exactly too
        {"Paint", false, bodyPaint},  // a whole subtree before the next child
        {"Body", false, body},        // pre-order: a node before its children
        {"Wheel", false, wheel},      // ordinal, so "wheel" does not contain it
        {"wheel", true, lower},       //
        {"Wheel", true, nullptr},     // no exact "Wheel"
        {"Exhaust", false, nullptr},  //
    };
    for (const auto& row : rows)
        EXPECT_EQ(TransformExtensions::FindChildWithName(r, row.name, row.matchCase), row.expected)
            << '"' << row.name << '"' << row.matchCase;
    EXPECT_EQ(TransformExtensions::FindChildWithName(nullptr, ""), nullptr);

    Ref<Transform> found;
    // "Rim" finds "RimPaint", so this helper matches by part of the name.
    Extensions::EditorExtensions::FindInChildsIfNull(r, found, "Rim");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Name(), "RimPaint");
    Extensions::EditorExtensions::FindInChildsIfNull(r, found, "Body");
    EXPECT_EQ(found->Name(), "RimPaint") << "a set reference is left alone";
    Transform* plain = nullptr;
    // With no parent to search, the reference stays null. This call also uses a plain pointer
    // where the ones above use a Ref.
    Extensions::EditorExtensions::FindInChildsIfNull(nullptr, plain, "Body");
    EXPECT_EQ(plain, nullptr);
}

TEST_F(SceneExtensions, SetOnClickKeepsOnlyTheLastActionBesideBuilderHandlers) {
    Ref<SceneObject> object = SceneObject::Create("button");
    auto* button = object->AddComponent<Engine::Button>();
    std::vector<std::string> calls;
    // Persistent listeners belong to whoever built the button, and SetOnClick must leave them in
    // place when it replaces its own action.
    button->OnClick().AddPersistentListener([&] { calls.push_back("builder"); });
    Extensions::ButtonExtensions::SetOnClick(button, [&] { calls.push_back("first"); });
    Extensions::ButtonExtensions::SetOnClick(button, [&] { calls.push_back("second"); });
    button->OnClick().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"builder", "second"}));

    // A null action clears the one set before and puts nothing in its place, so a click then
    // reaches the builder's handler alone.
    Extensions::ButtonExtensions::SetOnClick(button, nullptr);
    calls.clear();
    button->OnClick().Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"builder"}));
    // Nothing to compare: the call just has to return when there is no button.
    Extensions::ButtonExtensions::SetOnClick(nullptr, [] {});
}

TEST_F(SceneExtensions, SpriteFadeCancelsTheObjectsTweensAndKeepsTheColour) {
    Ref<SceneObject> object = SceneObject::Create("effect");
    auto* sprite = object->AddComponent<Engine::SpriteRenderer>();
    sprite->SetColor(Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    // A tween on the transform, which has nothing to do with colour. It shows that a fade ends the
    // other tweens of the same object too, so a movement meant to go on must be started after the
    // fade.
    Engine::Tween move = Engine::Tween::Move(object->transform(), {5, 0, 0}, 1.0f);

    FrameworkExtensions::SetAlpha(sprite, 0.0f, 0.1f);
    EXPECT_FALSE(move.IsActive());
    // Half of the 0.1 seconds has passed, so alpha is halfway from 1 to 0.
    loop.Step(0.05f);
    EXPECT_NEAR(sprite->GetColor().a, 0.5f, 1e-4f);
    // 0.2 seconds in all, past the end of the fade. The exact comparison shows that alpha lands on
    // its target and that red, green and blue are untouched.
    loop.Frames(3, 0.05f);
    EXPECT_EQ(sprite->GetColor(), Engine::Color(0.2f, 0.4f, 0.6f, 0.0f));

    // The form with four arguments fades to the third within the time given last, so three frames
    // of 0.05 are enough to reach 1.
    FrameworkExtensions::SetAlpha(sprite, 0.2f, 1.0f, 0.1f);
    loop.Frames(3, 0.05f);
    EXPECT_EQ(sprite->GetColor(), Engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    FrameworkExtensions::SetAlpha(nullptr, 0.0f);
}

TEST_F(SceneExtensions, SetColorPaintsTheRenderersOwnMaterialCopy) {
    auto shared = Engine::Material::Create("Paint");
    shared->SetMainColor(Engine::Color::White());
    Ref<SceneObject> car = SceneObject::Create("car");
    auto* renderer = car->AddComponent<Engine::MeshRenderer>();
    renderer->SetSharedMaterial(shared.get());

    // Painting gives the renderer a copy and puts it in the place of the shared material. That is
    // why GetSharedMaterial below returns another object than the one set above.
    FrameworkExtensions::SetColor(renderer, Engine::Color(1, 0, 0, 1));
    Engine::Material* own = renderer->GetSharedMaterial();
    // Must hold before the rest makes sense: were both the same object, the colour checks would
    // contradict each other.
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(own->Name(), "Paint (copy)");
    EXPECT_EQ(own->GetColor(ShaderTool::Color()), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(shared->MainColor(), Engine::Color::White()) << "the shared material is not touched";
    EXPECT_EQ(ShaderTool::MainText(), Engine::Shader::PropertyToID("_MainTex"));
}

TEST_F(SceneExtensions, SetActiveSkipsMissingAndDestroyedObjects) {
    Ref<SceneObject> a = SceneObject::Create("a");
    Ref<SceneObject> b = SceneObject::Create("b");
    Ref<SceneObject> gone = SceneObject::Create("gone");
    Engine::Object::Destroy(gone.Get());
    // Lets the destruction take effect, so the list below holds a reference to an object that no
    // longer exists.
    loop.Step();
    // The null and the destroyed entry stand between two live ones, so the last object turns
    // inactive only if the loop skips them and goes on.
    Extensions::SceneObjectsExtensions::SetActive(std::vector<Ref<SceneObject>>{a, nullptr, gone, b}, false);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    // The cast selects the form that takes a pointer to a list. A null list changes nothing, so
    // the object stays inactive although true was passed.
    Extensions::SceneObjectsExtensions::SetActive(static_cast<const std::vector<Ref<SceneObject>>*>(nullptr),
                                                  true);
    EXPECT_FALSE(a->ActiveSelf());
}

TEST_F(SceneExtensions, WorldToUISpaceLandsWhereTheCameraShowsThePoint) {
    Ref<SceneObject> cameraObject = SceneObject::Create("camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // WorldToUISpace is given no camera, so the one it should find is marked as the main camera.
    camera->SetMain(true);
    Engine::RectTransform* canvasRect = Engine::CreateUIObject("canvas");
    auto* canvas = canvasRect->gameObject()->AddComponent<Engine::Canvas>();
    loop.Step();

    const Engine::Vector3 world(2.0f, -1.0f, 10.0f);
    const Engine::Vector3 onCanvas = CanvasExtensions::WorldToUISpace(canvas, world);
    // The expected position comes straight from the camera, by a way that does not involve the
    // canvas helper.
    const Engine::Vector3 screen = camera->WorldToScreenPoint(world);
    // An overlay canvas shows a point at its screen position.
    const Engine::Vector2 shown = Engine::RectTransformUtility::WorldToScreenPoint(nullptr, onCanvas);
    EXPECT_NEAR(shown.x, screen.x, 1e-2f);
    EXPECT_NEAR(shown.y, screen.y, 1e-2f);
    // Without a canvas the result is the zero vector, which a caller cannot tell from a real point
    // at the origin.
    EXPECT_EQ(CanvasExtensions::WorldToUISpace(nullptr, world), Engine::Vector3::Zero());
}

// Car parts show their private fields to the editor-time set-up code.
class CarPart : public Engine::Component {
public:
    float Health() const { return _health; }

private:
    float _health = 100.0f;

    // The static initialiser adds the class's table before any test runs. It stands inside the
    // class because only there may the private member be named.
    static inline const bool fieldsShown_ = ReflectionExtensions::ShowFields<CarPart>(
        {ReflectionExtensions::Field("_health", &CarPart::_health)});
};

class CarDamage : public CarPart {
public:
    uint32_t LayerMask() const { return _layerMask; }
    const std::string& Label() const { return _label; }

private:
    uint32_t _layerMask = 0;
    std::vector<int> _parts{1, 2};
    std::string _label;

    // The second type argument names the class whose table is searched next. Without it a search
    // that starts at CarDamage would not reach _health.
    static inline const bool fieldsShown_ = ReflectionExtensions::ShowFields<CarDamage, CarPart>({
        ReflectionExtensions::Field("_layerMask", &CarDamage::_layerMask),
        ReflectionExtensions::Field("_parts", &CarDamage::_parts),
        ReflectionExtensions::Setter<CarDamage, std::string>(
            "_label", [](CarDamage& d, std::string v) { d._label = v + "!"; }),
    });
};

// Shows no table of its own: searches start at CarDamage.
class Bumper : public CarDamage {};

// A search by type starts at exactly that type's table, so Bumper, which has none, finds nothing.
// A search by object starts at the nearest base class with a table, so the same field is found on
// a Bumper instance.
TEST_F(SceneExtensions, PrivateFieldsAreFoundUpTheChainOfShownTables) {
    struct Row {
        std::type_index type;
        const char* field;
        bool found;
    } rows[] = {
        {typeid(CarDamage), "_layerMask", true},  // its own table
        {typeid(CarDamage), "_health", true},     // the next class's table
        {typeid(CarPart), "_layerMask", false},   // never down the chain
        {typeid(CarDamage), "_missing", false},   //
        {typeid(Bumper), "_health", false},       // a type without a table shows nothing by type
        {typeid(int), "_health", false},          //
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReflectionExtensions::GetPrivateField(row.type, row.field) != nullptr, row.found)
            << row.field;
    // The descriptor reports the class that showed the field, not the class the search began at.
    EXPECT_EQ(ReflectionExtensions::GetPrivateField(typeid(CarDamage), "_health")->DeclaringType(),
              std::type_index(typeid(CarPart)));

    Ref<SceneObject> car = SceneObject::Create("car");
    auto* bumper = car->AddComponent<Bumper>();
    ReflectionExtensions::SetPrivateFieldValue(bumper, "_health", std::any(5.0f));
    // The value inside the any must have the field's exact type, hence the spelled-out uint32_t
    // here and std::string below, where a bare literal would be stored as a char pointer.
    ReflectionExtensions::SetPrivateFieldValue(bumper, "_layerMask", std::any(uint32_t{1u << 8}));
    ReflectionExtensions::SetPrivateFieldValue(bumper, "_label", std::any(std::string("front")));
    ReflectionExtensions::SetPrivateFieldValue(bumper, "_missing", std::any(1));
    EXPECT_EQ(bumper->Health(), 5.0f);
    EXPECT_EQ(bumper->LayerMask(), 1u << 8);
    EXPECT_EQ(bumper->Label(), "front!");
    EXPECT_EQ(log.Count(LogType::Error), 0) << "a missing field is no error";

    // 7.0 without the f is a double. The write is refused with one logged error and the old value
    // stays, whereas an unknown field name above passed in silence.
    ReflectionExtensions::SetPrivateFieldValue(bumper, "_health", std::any(7.0));
    EXPECT_EQ(bumper->Health(), 5.0f) << "a double is not a float";
    EXPECT_EQ(log.Count(LogType::Error, "_health"), 1);

    const auto* parts = ReflectionExtensions::GetPrivateField(bumper, "_parts");
    ASSERT_NE(parts, nullptr);
    // GetValue wraps the member in an any, and the cast back must name the same vector type or it
    // throws.
    EXPECT_EQ(std::any_cast<std::vector<int>>(parts->GetValue(*bumper)), (std::vector<int>{1, 2}));
    // _label has only a setter, so its descriptor exists but reading it gives an empty any.
    EXPECT_FALSE(ReflectionExtensions::GetPrivateField(bumper, "_label")->GetValue(*bumper).has_value());
    EXPECT_EQ(ReflectionExtensions::GetPrivateField(static_cast<Engine::Object*>(nullptr), "_health"),
              nullptr);
}

}  // namespace
