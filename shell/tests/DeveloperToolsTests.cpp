// Reaching the developer tools: a scene built with AddDeveloperTools holds none of them in a
// normal build, all of them in a developer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DeveloperToolsTestScene.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "framework/factories/ObjectsId.h"
#include "shell/DebugLog.h"
#include "shell/DebugLogPack.h"
#include "shell/DebugLogsAutoClearSystem.h"
#include "shell/DebugLogsPanel.h"
#include "shell/DebugLogsSystem.h"
#include "shell/DebugMenuPanel.h"
#include "shell/RaceDebugWindow.h"
#include "shell/UIRaceDebugSystem.h"

namespace {

using Boltwick::Debuging::DataLogs;
using Boltwick::Debuging::DebugLogPack;
using Boltwick::Debuging::DebugLogsAutoClearSystem;
using Boltwick::Debuging::DebugLogsSystem;
using Boltwick::Debuging::UI::DebugLogsPanel;
using Boltwick::Game::UI::Debugging::DebugMenuPanel;
using Boltwick::Game::UI::Debugging::RaceDebugWindow;
using Halcyra::Core;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

// Starts the race scene once as a normal and once as a developer build, and looks for the tools in
// each place they could be: the UI set-up's screen list, the spawn factory's nodes, the core, the
// scene objects and the text on screen. StartRace must come first, as it fills the set-up and the
// factory that are then inspected. OpenEverything asks for the screens by id in both builds, so
// the normal build is also shown to ignore such a request.
class DeveloperToolsTest : public DeveloperToolsTesting::DeveloperToolsScene {
protected:
    // The sprint race registers UIRaceDebugSystem in every build; the window shows only where the
    // set-up holds it.
    void StartRace(bool developmentBuild) {
        StartScene(developmentBuild, {},
                   [](Core& core) { core.Add<Boltwick::Test::UI::UIRaceDebugSystem>(); });
    }
    // Every screen a developer could open by id, opened.
    void OpenEverything() {
        // None is the id that brings up the logs panel: its "Fold" text is on neither of the other
        // two screens and appears once these three calls are made.
        UIExtensions::ShowScreen(this, UIIDs::None);
        UIExtensions::ShowScreen(this, UIIDs::DebugMenuWindow);
        UIExtensions::ShowScreen(this, UIIDs::DebugRaceWindow);
        loop.Step();
    }
    // The log list's rows are spawned through the factory, so a node with their id tells whether
    // the tools were registered there. An empty node list gives false.
    bool FactoryMakesLogRows() const {
        return std::any_of(factory->Nodes.begin(), factory->Nodes.end(),
                           [](const Halcyra::ObjectsSpawnNode& node) {
                               return node.Id == Halcyra::Enums::ObjectsId::DebugTextWidget;
                           });
    }
};

TEST_F(DeveloperToolsTest, ANormalBuildsSceneHoldsNoTool) {
    // Has to be asked before StartRace, which sets the flag itself and would hide the starting
    // value.
    ASSERT_FALSE(Engine::Application::IsDevelopmentBuild()) << "off unless the settings turn it on";
    StartRace(false);
    EXPECT_FALSE(added);
    EXPECT_TRUE(setup->screens.empty());
    EXPECT_FALSE(FactoryMakesLogRows());
    EXPECT_EQ(Core::Get<DataLogs>(), nullptr);
    EXPECT_EQ(Core::Get<DebugLogsSystem>(), nullptr);
    EXPECT_EQ(Core::Get<DebugLogsAutoClearSystem>(), nullptr);
    EXPECT_EQ(Engine::Find::FirstOfType<DebugLogPack>(), nullptr);

    OpenEverything();
    // Still empty although UIRaceDebugSystem is running: the system alone puts nothing on screen
    // when the set-up holds no window for it.
    EXPECT_EQ(Visible(), "");
    // Not even as templates.
    EXPECT_TRUE(Engine::Find::Everywhere<RaceDebugWindow>().empty());
    EXPECT_TRUE(Engine::Find::Everywhere<DebugMenuPanel>().empty());
    EXPECT_TRUE(Engine::Find::Everywhere<DebugLogsPanel>().empty());
}

TEST_F(DeveloperToolsTest, ADeveloperBuildsSceneHoldsEveryTool) {
    StartRace(true);
    EXPECT_TRUE(added);
    // Names and order are both compared, so a tool added to the scene needs its entry at the
    // matching place here.
    EXPECT_EQ(setup->screens,
              (std::vector<std::string>{"DebugLogsPanel", "RaceDebugWindow", "DebugMenuPanel"}));
    EXPECT_TRUE(FactoryMakesLogRows());
    // An assertion rather than an expectation, because the pointer is dereferenced further down.
    ASSERT_NE(Core::Get<DataLogs>(), nullptr);
    EXPECT_NE(Core::Get<DebugLogsSystem>(), nullptr);
    EXPECT_NE(Core::Get<DebugLogsAutoClearSystem>(), nullptr);
    // The race window is up from the first frame; the panels wait to be opened.
    EXPECT_EQ(Visible(), "Finish 1st | Finish 2nd | Finish 3rd | Finish 4th");

    Engine::Log::Info("[Test] seen in the list");
    // The new line is the last entry, at Count() - 1, and is there without a frame being stepped.
    EXPECT_EQ(Core::Get<DataLogs>()->DebugLogs[Core::Get<DataLogs>()->DebugLogs.Count() - 1].Log,
              "[Test] seen in the list");
    OpenEverything();
    // Searched in parts rather than compared whole, because the open logs panel adds text of its
    // own between the known pieces.
    const std::string visible = Visible();
    EXPECT_NE(visible.find("Fold"), std::string::npos) << visible;
    EXPECT_NE(visible.find("A day away | Show an advert | +100 experience"), std::string::npos) << visible;
    EXPECT_NE(visible.find("Finish 1st"), std::string::npos) << visible;
}

}  // namespace
