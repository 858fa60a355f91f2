// The string table over a small XML fixture: lookups, the stored language, labels and their
// refresh, the language system, and tables that cannot be read.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/events/EventsExtensions.h"
#include "framework/storage/Storage.h"
#include "framework/testing/StarterScene.h"
#include "shell/LocalizationEvents.h"
#include "shell/LocalizationExtensions.h"
#include "shell/LocalizationInitLanguageSystem.h"
#include "shell/Localizator.h"
#include "shell/LocalizeText.h"
#include "testing/EngineContext.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Localization::LocalizationExtensions;
using Boltwick::Localization::Localizator;
using Boltwick::Localization::LocalizeRichText;
using Boltwick::Localization::LocalizeText;
using Engine::SystemLanguage;
using Framework::Data::Storage;

// The lookup rows rely on the gaps in this table: Spanish is not declared, German has a text for
// "hello" alone, and "twice" has no Russian text in its second line. In a raw string the \n of
// "two_lines" stays a backslash and an n, so it is the Localizator that has to turn it into a line
// break.
constexpr const char* kTable = R"(<?xml version="1.0" encoding="utf-8"?>
<body>
  <Languages>
    <English tag="en"/>
    <Russian tag="ru"/>
    <German tag="de"/>
    <French tag="fr"/>
  </Languages>
  <Text>
    <Line text="hello"><en>Hello</en><ru>Привет</ru><de>Hallo</de></Line>
    <Line text="only_english"><en>Only English</en></Line>
    <Line text="empty_russian"><en>Empty Russian</en><ru></ru></Line>
    <Line text="twice"><en>First</en><ru>Первый</ru></Line>
    <Line text="twice"><en>Second</en></Line>
    <Line text="two_lines"><en>One\nTwo</en></Line>
    <Line text="Capital_Key"><en>Capital</en></Line>
    <Line text="french_only"><fr>Français</fr></Line>
    <Line text="with_unknown" note="ignored"><xx>Unknown tag</xx><en>Known</en><ru>Знаю</ru></Line>
    <Line text="nested"><en>Bold <b>word</b> here</en></Line>
    <Line text="lower_text"><en>lower Case text</en><ru>ещё текст</ru></Line>
  </Text>
</body>
)";

// Gives each test a new fixture with the table above already registered but not yet looked up. The
// first lookup or label in a test is therefore what settles the starting language, and a test that
// depends on it sets the device language beforehand.
class LocalizatorTest : public ::testing::Test {
protected:
    void SetUp() override { UseTable(kTable); }

    // With no value nothing is registered at all, which is how the test of unreadable tables gets
    // its missing resource.
    static void UseTable(std::optional<std::string> xml) {
        if (xml) Engine::Assets::AddText("loc", *xml);
    }

    // An object with a label showing editorText and a label component of type T, woken only
    // when activate is set (after the fields were set, as the editor would).
    template <class T>
    static T* MakeLabel(const std::string& editorText, bool isUppercase, bool componentEnabled = true) {
        Engine::SceneObject* object = Engine::CreateUIObject("Label")->gameObject();
        // On an active object the label would wake inside AddComponent, before IsUppercase and the
        // enabled flag have their values.
        object->SetActive(false);
        // The editor text is the label's key, so it has to be in place before the label wakes and
        // replaces it with the localized text.
        object->AddComponent<Engine::Text>()->SetText(editorText);
        T* label = object->AddComponent<T>();
        label->IsUppercase = isUppercase;
        label->SetEnabled(componentEnabled);
        // Wakes the label, and enables it if componentEnabled is set. The tests read the shown
        // text right after this, without stepping the loop.
        object->SetActive(true);
        return label;
    }

    // Takes the base component, so it serves both label types; the text shown is that of the Text
    // component on the same object.
    static std::string Shown(const Engine::Component* label) {
        return label->GetComponent<Engine::Text>()->GetText();
    }

    // Members are destroyed in reverse order, so the loop goes before the data folder does.
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
};

// The order of choice is the language's own text, then English, then the lower-cased key. Spanish
// "hello" has no text of its own and ends at "Hello"; Russian "french_only" finds no English
// either and ends at the key. An element that is present but empty stops the search early, so
// Russian "empty_russian" does not reach its English text.
TEST_F(LocalizatorTest, LooksKeysUpByLanguageWithTheEdgeCasesOfTheTable) {
    Engine::Application::SetDeviceLanguage(SystemLanguage::English);
    struct Row {
        SystemLanguage language;
        const char* key;
        const char* text;
    } rows[] = {
        {SystemLanguage::English, "hello", "Hello"},
        {SystemLanguage::English, "HeLLo", "Hello"},              // keys match in lower case
        {SystemLanguage::English, "Unknown_KEY", "unknown_key"},  // not in the table: the key, lower-cased
        {SystemLanguage::English, "", ""},                        // an empty key stays as it is
        {SystemLanguage::Russian, "hello", "Привет"},
        {SystemLanguage::German, "hello", "Hallo"},                   // any language the table lists
        {SystemLanguage::German, "only_english", "Only English"},     // no German text: English
        {SystemLanguage::Spanish, "hello", "Hello"},                  // a language the table lacks: English
        {SystemLanguage::Russian, "empty_russian", "empty_russian"},  // an empty text is its key, not English
        {SystemLanguage::English, "twice", "Second"},                 // the later line wins...
        {SystemLanguage::Russian, "twice", "Первый"},                 // ...for the languages it has
        {SystemLanguage::English, "two_lines", "One\nTwo"},           // backslash-n is a line break
        {SystemLanguage::English, "capital_key", "Capital"},          // the file's keys are lower-cased too
        {SystemLanguage::Russian, "french_only", "french_only"},      // neither Russian nor English: the key
        {SystemLanguage::Russian, "with_unknown", "Знаю"},      // unknown tags and attributes are skipped
        {SystemLanguage::English, "nested", "Bold word here"},  // the whole inner text
    };
    for (const Row& row : rows) {
        Localizator::SetLanguage(row.language);
        EXPECT_EQ(Localizator::GetString(row.key), row.text)
            << Engine::LanguageName(row.language) << " " << row.key;
        // The extension has to agree with the direct lookup in every row, the empty key and the
        // fallbacks included.
        EXPECT_EQ(LocalizationExtensions::Localize(row.key), row.text) << row.key;
    }
}

// Six lookups in three rounds may leave one warning in all, so the Localizator has to remember
// which keys it has already reported.
TEST_F(LocalizatorTest, AMissingKeyWarnsOnceAndAKnownOneNever) {
    Engine::Testing::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Localizator::GetString("No_Such_Key"), "no_such_key");
        EXPECT_EQ(Localizator::GetString("hello"), "Hello");
    }
    // The warning names the key in lower case, the form in which it was looked up.
    EXPECT_EQ(log.Count(Engine::LogType::Warning, "no_such_key"), 1);
    // Counting again without a filter shows that "hello" added no warning of its own.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 1);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0);
}

// The first lookup is what sets the language here: nothing calls SetLanguage before it, yet the
// device language is in use and already stored afterwards.
TEST_F(LocalizatorTest, FirstUseTakesTheDeviceLanguageAndOnlyTheFourGameLanguagesAreStored) {
    Engine::Application::SetDeviceLanguage(SystemLanguage::Russian);
    EXPECT_EQ(Localizator::GetString("hello"), "Привет");
    EXPECT_EQ(Storage::LoadString("Language", "none"), "Russian");

    int announced = 0;
    // Connected after the first lookup, so the counter sees only the changes made in the loop.
    Engine::Connection counting = Localizator::OnLocalize().Connect([&] { ++announced; });
    struct Row {
        SystemLanguage language;
        const char* stored;
    } rows[] = {
        {SystemLanguage::English, "English"}, {SystemLanguage::French, "French"},
        {SystemLanguage::Russian, "Russian"}, {SystemLanguage::Spanish, "Spanish"},
        {SystemLanguage::German, "none"},  // set, but not stored
        {SystemLanguage::Unknown, "none"},
    };
    for (const Row& row : rows) {
        // Clears what the previous row stored. Otherwise the German row would read "Spanish", left
        // over from the row before it, instead of "none".
        Storage::DeleteKey("Language");
        const int before = announced;
        Localizator::SetLanguage(row.language);
        EXPECT_EQ(Storage::LoadString("Language", "none"), row.stored) << Engine::LanguageName(row.language);
        EXPECT_EQ(Localizator::Language(), row.language);
        // This holds for German and Unknown as well: a language that is not stored is still set
        // and announced.
        EXPECT_EQ(announced, before + 1) << "every change is announced";
    }
}

// Without isUppercase only the first letter changes, so "lower Case text" keeps its inner capital.
// A break that comes from the table's text has no blanks around it, as in "ONE\nTWO". A
// backslash-n within the key itself splits it into pieces, which are joined with a blank on either
// side of the break.
TEST_F(LocalizatorTest, LabelsCapitaliseTheFirstLetterOrTheWholeText) {
    Engine::Application::SetDeviceLanguage(SystemLanguage::English);
    struct Row {
        const char* editorText;
        bool isUppercase;
        SystemLanguage language;
        const char* shown;
    } rows[] = {
        {"lower_text", false, SystemLanguage::English, "Lower Case text"},  // only the first letter
        {"lower_text", false, SystemLanguage::Russian, "Ещё текст"},
        {"missing_key", false, SystemLanguage::English, "Missing_key"},
        {"", false, SystemLanguage::English, ""},
        {"hello", true, SystemLanguage::Russian, "ПРИВЕТ"},  // capitals in every script
        {"two_lines", true, SystemLanguage::English, "ONE\nTWO"},
        {"Missing\\nKey", true, SystemLanguage::English, "MISSING \n KEY"},  // pieces around backslash-n
    };
    for (const Row& row : rows) {
        // Set before the label is made, so the label shows this language from the moment it wakes.
        Localizator::SetLanguage(row.language);
        auto* label = MakeLabel<LocalizeText>(row.editorText, row.isUppercase);
        EXPECT_EQ(Shown(label), row.shown) << row.editorText;
        // The key stays the editor's text, neither lower-cased nor replaced by what is shown, so a
        // later change of language can look it up again.
        EXPECT_EQ(label->Key(), row.editorText);
    }
}

TEST_F(LocalizatorTest, EnabledLabelsFollowTheLanguageAndADisabledOneCatchesUpWhenEnabled) {
    Engine::Application::SetDeviceLanguage(SystemLanguage::English);
    auto* plain = MakeLabel<LocalizeText>("hello", false);
    auto* rich = MakeLabel<LocalizeRichText>("hello", true);
    // Activating the object wakes these two components but does not enable them, and that is where
    // the two label types differ.
    auto* disabledPlain = MakeLabel<LocalizeText>("hello", false, false);
    auto* disabledRich = MakeLabel<LocalizeRichText>("hello", false, false);
    EXPECT_EQ(Shown(plain), "Hello");
    EXPECT_EQ(Shown(rich), "HELLO");
    EXPECT_EQ(Shown(disabledPlain), "Hello") << "a plain label localizes when it wakes";
    EXPECT_EQ(Shown(disabledRich), "hello") << "a rich-text label only when it is enabled";

    Localizator::SetLanguage(SystemLanguage::Russian);
    EXPECT_EQ(Shown(plain), "Привет");
    EXPECT_EQ(Shown(rich), "ПРИВЕТ");
    // A disabled label is not told of the change and keeps its old text.
    EXPECT_EQ(Shown(disabledPlain), "Hello");
    // Enabling alone has to bring in the current language, as no further change is announced
    // before the checks.
    disabledPlain->SetEnabled(true);
    disabledRich->SetEnabled(true);
    EXPECT_EQ(Shown(disabledPlain), "Привет");
    EXPECT_EQ(Shown(disabledRich), "Привет");

    // A destroyed label is off the list.
    Engine::Object::Destroy(plain->gameObject());
    // The destruction is carried out in the loop's step, so the label is really gone before the
    // next change of language.
    loop.Step();
    Localizator::SetLanguage(SystemLanguage::German);
    // The change still reaches the labels that are left, and the rich one keeps its capitals.
    EXPECT_EQ(Shown(rich), "HALLO");
}

// Changing the device language does not by itself alter a language already in use. It takes the
// system's start, in the first step after loading, to apply it; the event later overrides it.
TEST_F(LocalizatorTest, TheLanguageSystemTakesTheDeviceLanguageAtStartAndTheAskedOneOnItsEvent) {
    Engine::Application::SetDeviceLanguage(SystemLanguage::English);
    // Made while the device is still English, so this label fixes English as the current language
    // before the device turns German.
    auto* label = MakeLabel<LocalizeText>("hello", false);
    Engine::Application::SetDeviceLanguage(SystemLanguage::German);
    FrameworkTesting::StarterScene scene;
    scene.Systems = [](Halcyra::Core& core) {
        core.Add<Boltwick::Localization::LocalizationInitLanguageSystem>();
    };
    scene.Register(5);
    // Additive loading keeps the objects that already exist, the label among them.
    ASSERT_NE(FrameworkTesting::LoadStarterScene(5, Engine::LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(Shown(label), "Hello") << "nothing before the scene starts";
    loop.Step();
    EXPECT_EQ(Localizator::Language(), SystemLanguage::German);
    EXPECT_EQ(Shown(label), "Hallo");
    // The label is checked with no loop step in between, so the event has to be handled while it
    // is being sent.
    Halcyra::Extensions::EventsExtensions::SendGlobalEvent(
        nullptr, Boltwick::Localization::SetLanguageEvent{SystemLanguage::Russian});
    EXPECT_EQ(Shown(label), "Привет");
    EXPECT_EQ(Storage::LoadString("Language", "none"), "Russian");
}

// One fault spoils the whole table, not just the part it is in: the row with the unknown language
// name has a sound English line for "hello", yet the lookup gives the key.
TEST_F(LocalizatorTest, ATableThatCannotBeReadGivesEveryKeyLowerCasedWithOneErrorLine) {
    struct Row {
        const char* what;
        std::optional<std::string> xml;
    } rows[] = {
        {"no resource", std::nullopt},
        {"malformed XML",
         std::string("<body><Languages><English tag=\"en\"/></Languages><Text><Line text=\"hello\">")},
        {"an unknown language name",
         std::string(R"(<body><Languages><English tag="en"/><Klingon tag="kl"/></Languages>
            <Text><Line text="hello"><en>Hello</en></Line></Text></body>)")},
        {"no body", std::string(R"(<root><Text><Line text="hello"><en>Hello</en></Line></Text></root>)")},
        {"no Text", std::string(R"(<body><Languages><English tag="en"/></Languages></body>)")},
    };
    for (const Row& row : rows) {
        // A fresh engine: the table is read once per run.
        Engine::Testing::ResetEngine();
        // Has to follow the reset, which also clears the table registered by SetUp; the "no
        // resource" row would otherwise find that one.
        UseTable(row.xml);
        // New in each row, so the counts below start at zero.
        Engine::Testing::LogCapture log;
        EXPECT_NO_THROW({
            EXPECT_EQ(Localizator::GetString("Hello"), "hello") << row.what;
            EXPECT_EQ(Localizator::GetString("Other_Key"), "other_key") << row.what;
            auto* label = MakeLabel<LocalizeText>("hello", true);
            EXPECT_EQ(Shown(label), "HELLO") << row.what;
        });
        // Two direct lookups and a label share this one error, so a failed read must be remembered
        // and not tried again for the next key.
        EXPECT_EQ(log.Count(Engine::LogType::Error, "[Localizator]"), 1) << row.what;
        // The total is one as well, so the line counted above is the only error from any source.
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1) << row.what;
        EXPECT_EQ(log.Count(Engine::LogType::Warning), 0) << row.what << ": no warning per key on top";
    }
}

}  // namespace
