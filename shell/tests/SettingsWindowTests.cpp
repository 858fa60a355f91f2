// The settings window as a player uses it in the stood-in menu: the quality preset that an
// opening selects and applies, the controls type it re-sends, restore defaults, and the music and
// sound switches with what they store.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Application.h"
#include "engine/render/Quality.h"
#include "framework/core/GameSettings.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "shell/SettingsWindow.h"
#include "shell/tests/ProfileTestSupport.h"

namespace ProfileTesting {
namespace {

using Boltwick::Game::ControllsType;
using Boltwick::Game::SetControllsTypeEvent;
using Halcyra::Extensions::EventsExtensions;
using Halcyra::Settings::GameSettings;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

// Lists every controls type sent, in order.
class ControlsRecorder : public Halcyra::IListen<SetControllsTypeEvent> {
public:
    // The bus keeps only listeners whose life it can see: a recorder is shared.
    static std::shared_ptr<ControlsRecorder> Start() {
        // Made here and not in a constructor, because an object cannot hand out a shared pointer
        // to itself while it is being constructed.
        auto recorder = std::make_shared<ControlsRecorder>();
        EventsExtensions::ListenGlobalEvent<SetControllsTypeEvent>(recorder);
        return recorder;
    }
    // Leaves the bus by its address. A recorder made inside a loop ends with its row, so the next
    // row starts with an empty list.
    ~ControlsRecorder() override { EventsExtensions::UnlistenGlobalEvent<SetControllsTypeEvent>(this); }
    void handleCallback(SetControllsTypeEvent arguments) override { sent.push_back(arguments.Value); }
    std::vector<ControllsType> sent;
};

// Drives the window by its screen id and by object paths, and reads its state from which marks are
// active.
class SettingsWindows : public MenuWindows {
protected:
    void Open() {
        UIExtensions::ShowScreen(nullptr, UIIDs::SettingsWindow);
        // The screen gets two frames to come up before a test clicks or reads it.
        loop.Frames(2);
    }
    void Close() {
        UIExtensions::HideScreen(nullptr, UIIDs::SettingsWindow);
        // Hiding gets far more frames than showing, so that the next Open starts from a closed
        // window.
        loop.Frames(30);
    }
    // A mark is an image without text: the text view does not list it, so it is read off the object.
    static bool Marks(const std::string& path) {
        Engine::SceneObject* object = Engine::PointerInput::FindByPath(In(kSettings, path));
        // A path that finds nothing counts as not marked, and so does a mark whose parent is
        // hidden.
        return object != nullptr && object->ActiveInHierarchy();
    }
    // Which of the three marks under these buttons show.
    static std::string Marked(const char* a, const char* b, const char* c, const char* mark) {
        std::string out;
        for (const char* button : {a, b, c})
            if (Marks(std::string(button) + "/" + mark)) out += button;
        return out;
    }
    static std::string Quality() { return Marked("MinGfxButton", "MidGfxButton", "MaxGfxButton", "Marker"); }
    static std::string Controls() { return Marked("TouchButton", "GyroButton", "SteeringButton", "Selector"); }
};

TEST_F(SettingsWindows, AnOpeningSelectsThePresetOfTheCurrentLevelAndAppliesIt) {
    struct Row {
        int level;
        const char* marked;
        int applied;
        // Not compared with anything: SCOPED_TRACE prints it when a check of this row fails.
        const char* proves;
    } rows[] = {
        {0, "MinGfxButton", 0, "the first preset"},
        {1, "MidGfxButton", 1, "the middle preset"},
        {2, "MaxGfxButton", 2, "the last preset (Max asks for 3, taken as the last)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proves);
        // Set before the window opens, because the opening is what reads the level. In the last
        // row the level is 2, the preset asks for 3, and 2 must still be in force afterwards.
        Engine::QualitySettings::SetQualityLevel(row.level);
        Open();
        EXPECT_EQ(Quality(), row.marked);
        EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), row.applied);
        Close();
    }
}

TEST_F(SettingsWindows, TheQualityButtonsAndRestoreDefaultsSetOnlyTheQuality) {
    Open();
    Click(In(kSettings, "MaxGfxButton"));
    EXPECT_EQ(Quality(), "MaxGfxButton");
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 2);
    Click(In(kSettings, "MidGfxButton"));
    EXPECT_EQ(Quality(), "MidGfxButton");
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 1);

    // Tilt controls and silent music are chosen first, so a restore that also reset controls or
    // music would show below.
    Click(In(kSettings, "GyroButton"));
    Click(In(kSettings, "MusicOffButton"));
    // Started after the click on GyroButton, which sends a type of its own. The list then stays
    // empty unless RestoreDefaults sends one.
    auto recorder = ControlsRecorder::Start();
    Click(In(kSettings, "RestoreDefaults"));
    EXPECT_EQ(Quality(), "MinGfxButton");
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Controls(), "GyroButton");
    EXPECT_TRUE(recorder->sent.empty());
    EXPECT_FALSE(GameSettings::MusicEnabled().Value());
}

TEST_F(SettingsWindows, AnOpeningReSendsTheCurrentControlsAndTheButtonsChooseOthers) {
    struct Row {
        ControllsType current;
        const char* marked;
        const char* proves;
    } rows[] = {
        {ControllsType::Touch, "TouchButton", "touch"},
        {ControllsType::Gyro, "GyroButton", "tilt"},
        {ControllsType::SteeringWheel, "SteeringButton", "the wheel"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proves);
        // Written straight into the data without an event, so what the recorder hears comes from
        // the opening alone.
        Halcyra::Core::Get<Boltwick::Game::DataControllsType>()->Value = row.current;
        auto recorder = ControlsRecorder::Start();
        Open();
        EXPECT_EQ(Controls(), row.marked);
        // The whole list is compared, so a second send of the same type would fail too.
        EXPECT_EQ(recorder->sent, std::vector<ControllsType>{row.current});
        Close();
    }
    auto recorder = ControlsRecorder::Start();
    Open();
    // The last row above left the wheel as the current type, so each of these three clicks is a
    // real change: wheel to touch, touch to tilt, tilt to wheel.
    for (auto [button, type] : {std::pair{"TouchButton", ControllsType::Touch},
                                std::pair{"GyroButton", ControllsType::Gyro},
                                std::pair{"SteeringButton", ControllsType::SteeringWheel}}) {
        Click(In(kSettings, button));
        EXPECT_EQ(Controls(), button);
        // Only the last entry is checked, since the opening has already put one type at the front
        // of the list.
        EXPECT_EQ(recorder->sent.back(), type);
    }
}

TEST_F(SettingsWindows, TheMusicAndSoundSwitchesShowAndSetTheirState) {
    // The rows are steps of one sequence, each starting from the state the one before left, so
    // their order matters. From both on they pass through music off, both off, sound off and back
    // to both on, which covers the four combinations.
    struct Row {
        const char* button;
        const char* marker;
        bool music, sound;
        const char* proves;
    } rows[] = {
        {"MusicOffButton", "MusicOffButton/Marker", false, true, "music off leaves the sound"},
        {"SoundOffButton", "SoundOffButton/Marker", false, false, "sound off"},
        {"MusicOnButton", "MusicOnButton/Marker", true, false, "music back on"},
        {"SoundOnButton", "SoundOnButton/Marker", true, true, "sound back on"},
    };
    Open();
    // The sequence below assumes that both switches start on.
    EXPECT_TRUE(Marks("MusicOnButton/Marker"));
    EXPECT_TRUE(Marks("SoundOnButton/Marker"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.proves);
        Click(In(kSettings, row.button));
        EXPECT_TRUE(Marks(row.marker));
        // Both marks of each switch are read, so a click that lights one without putting out the
        // other fails.
        EXPECT_EQ(Marks("MusicOnButton/Marker"), row.music);
        EXPECT_EQ(Marks("MusicOffButton/Marker"), !row.music);
        EXPECT_EQ(Marks("SoundOnButton/Marker"), row.sound);
        EXPECT_EQ(Marks("SoundOffButton/Marker"), !row.sound);
        EXPECT_EQ(GameSettings::MusicEnabled().Value(), row.music);
        EXPECT_EQ(GameSettings::SoundEnabled().Value(), row.sound);
    }
}

TEST_F(SettingsWindows, MusicCreditsOpensTheAddressOfItsSetting) {
    // The test supplies its own address, so the check does not depend on what the game is
    // configured with.
    Engine::Application::SetSetting(Boltwick::Profile::UI::Windows::SettingsWindow::MusicCreditsSetting,
                                    "https://boltwick.test/music");
    Open();
    Click(In(kSettings, "MusicCredits"));
    // Calling back() on an empty list is undefined, so the test has to stop here if nothing was
    // opened.
    ASSERT_FALSE(Engine::Application::OpenedUrls().empty());
    EXPECT_EQ(Engine::Application::OpenedUrls().back(), "https://boltwick.test/music");
}

}  // namespace
}  // namespace ProfileTesting
