// The log panel of a developer build as a developer uses it: shown by id, its filter typed into the
// field, its buttons and toggle clicked by path, its rows read from the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DeveloperToolsTestScene.h"
#include "engine/base/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Input.h"
#include "shell/DebugLog.h"
#include "shell/DebugLogsPanel.h"
#include "shell/TextWidget.h"

namespace {

using Boltwick::Debuging::DataLogs;
using Boltwick::Debuging::DebugAddLogEvent;
using Boltwick::Debuging::DebugClearLogsEvent;
using Boltwick::Debuging::DebugLog;
using Boltwick::Debuging::DebugSetAutoClearEvent;
using Boltwick::Debuging::UI::DebugLogsPanel;
using DeveloperToolsTesting::Heard;
using Engine::LogType;
using Halcyra::Core;
using ::UI::UIIDs;
using ::UI::Extensions::UIExtensions;

const std::string kPanel = "UICanvas/Panels/None/DebugLogsPanel/";

class DebugLogsPanelTest : public DeveloperToolsTesting::DeveloperToolsScene {
protected:
    // The panel shown (it starts folded) and unfolded, over an empty list.
    void ShowPanel(bool withFactory = true) {
        StartScene(
            true, {}, [](Core& core) { core.Add<Heard<DebugSetAutoClearEvent>>(); }, withFactory);
        Send(DebugClearLogsEvent{});
        UIExtensions::ShowScreen(this, UIIDs::None);
        loop.Step();
        panel = Engine::Find::FirstOfType<DebugLogsPanel>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->IsMinimized());
        Click(kPanel + "MinimizeButton");
        ASSERT_FALSE(panel->IsMinimized());
    }
    static void Add(std::vector<DebugLog> logs) {
        for (auto& log : logs) Send(DebugAddLogEvent{std::move(log)});
    }
    // Selects the field, replaces its text and submits it, as typed.
    void Filter(const std::string& filter) {
        Click(kPanel + "Maximized/FilterField");
        Engine::Input::TypeText(std::string(typedFilter.size(), '\b') + filter + "\n");
        loop.Step();
        typedFilter = filter;
    }
    // Each row as shown, top to bottom: its text, and " (red)" for a red one.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        Engine::Transform* content = panel->content.Get();
        for (int i = 0; i < content->ChildCount(); ++i) {
            Engine::Transform* child = content->GetChild(i);
            if (!child->gameObject()->ActiveSelf()) continue;
            const Engine::Text* label =
                child->gameObject()->GetComponent<Boltwick::UI::TextWidget>()->Label();
            const bool isRed = label->GetColor() == Engine::Color::Red();
            EXPECT_TRUE(isRed || label->GetColor() == Engine::Color::White()) << label->GetText();
            rows.push_back(label->GetText() + (isRed ? " (red)" : ""));
        }
        return rows;
    }
    static std::vector<std::string> Texts(const std::vector<DebugLog>& logs) {
        std::vector<std::string> texts;
        for (const auto& log : logs) texts.push_back(log.Log);
        return texts;
    }
    static int Count() { return Core::Get<DataLogs>()->DebugLogs.Count(); }

    DebugLogsPanel* panel = nullptr;
    std::string typedFilter;
};

TEST_F(DebugLogsPanelTest, TheFilterShowsTaggedLinesOrMatchesAndAlwaysErrors) {
    ShowPanel();
    Add({{LogType::Log, "plain line", ""},
         {LogType::Log, "[Storage] there is no save file in /data/save.json", ""},
         {LogType::Error, "boom", ""},
         {LogType::Warning, "[Net] slow", ""},
         {LogType::Log, "", ""},
         {LogType::Exception, "[Net] lost", ""}});
    struct Row {
        const char* filter;
        std::vector<std::string> shown;
    } rows[] = {
        // Without a filter: tagged and empty lines; an untagged Error is hidden too.
        {"", {"[Storage] there is no save file in /data/save.json", "[Net] slow", "", "[Net] lost"}},
        // With one: the lines holding it, and every Error even when it lacks it.
        {"Net", {"boom", "[Net] slow", "[Net] lost"}},
        {"net", {"boom"}},
        {"plain", {"plain line", "boom"}},
        {"", {"[Storage] there is no save file in /data/save.json", "[Net] slow", "", "[Net] lost"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("filter \"") + row.filter + "\"");
        Filter(row.filter);
        EXPECT_EQ(Texts(panel->Logs()), row.shown);
        EXPECT_EQ(Rows().size(), row.shown.size());
    }
    // A new record redraws with the filter in force.
    Filter("Net");
    Add({{LogType::Log, "[Net] back", ""}, {LogType::Log, "[Storage] saved", ""}});
    EXPECT_EQ(Texts(panel->Logs()),
              (std::vector<std::string>{"boom", "[Net] slow", "[Net] lost", "[Net] back"}));
}

TEST_F(DebugLogsPanelTest, ARowsPrefixAndColourComeFromItsType) {
    ShowPanel();
    Add({{LogType::Error, "[T] error", ""},
         {LogType::Assert, "[T] assert", ""},
         {LogType::Warning, "[T] warning", ""},
         {LogType::Log, "[T] log", ""},
         {LogType::Exception, "[T] exception", ""}});
    EXPECT_EQ(Rows(), (std::vector<std::string>{"[Error] [T] error (red)", " [T] assert",
                                                " [T] warning (red)", " [T] log", " [T] exception"}));
    // The rows are the screen's: a player sees them (the empty-text row aside).
    EXPECT_NE(Visible().find("[Error] [T] error |  [T] assert |  [T] warning"), std::string::npos)
        << Visible();
}

TEST_F(DebugLogsPanelTest, RemoveTakesTheNewestShownRowClearEmptiesAndFoldingHidesTheRest) {
    ShowPanel();
    Add({{LogType::Log, "[A] one", ""},
         {LogType::Log, "[B] two", ""},
         {LogType::Log, "[A] three", ""},
         {LogType::Log, "[B] four", ""}});
    Filter("[A]");
    Click(kPanel + "Maximized/RemoveLastLogButton");
    EXPECT_EQ(Texts(panel->Logs()), std::vector<std::string>{"[A] one"});
    EXPECT_EQ(Count(), 3);

    // Nothing shown: the button asks for an empty record, which removes nothing.
    Filter("[C]");
    ASSERT_TRUE(panel->Logs().empty());
    Click(kPanel + "Maximized/RemoveLastLogButton");
    EXPECT_EQ(Count(), 3);

    Click(kPanel + "Maximized/ClearLogsButton");
    EXPECT_EQ(Count(), 0);
    Filter("");
    EXPECT_TRUE(Rows().empty());

    // Folded, only the fold button is left on screen.
    Click(kPanel + "MinimizeButton");
    EXPECT_TRUE(panel->IsMinimized());
    EXPECT_EQ(Visible(), "Fold");
}

TEST_F(DebugLogsPanelTest, TheToggleAndTheAutoClearSettingFollowEachOther) {
    ShowPanel();
    auto* logs = Core::Get<DataLogs>();
    auto* heard = Core::Get<Heard<DebugSetAutoClearEvent>>();
    const std::string toggle = kPanel + "Maximized/AutoClearToggle";
    Click(toggle);
    EXPECT_TRUE(logs->IsAutoClear.Value());
    Send(DebugSetAutoClearEvent{false});
    EXPECT_FALSE(panel->isAutoClearToggle->IsOn());

    // Hidden and shown again, one click still asks once.
    UIExtensions::HideScreen(this, UIIDs::None);
    loop.Step();
    UIExtensions::ShowScreen(this, UIIDs::None);
    loop.Step();
    heard->Events.clear();
    Click(toggle);
    EXPECT_TRUE(logs->IsAutoClear.Value());
    ASSERT_EQ(heard->Events.size(), 1u);
    EXPECT_TRUE(heard->Events[0].Value);
}

TEST_F(DebugLogsPanelTest, ARecordWithoutARowToSpawnIsNotShown) {
    ShowPanel(false);
    Add({{LogType::Log, "[A] one", ""}});
    EXPECT_TRUE(panel->Logs().empty());
    EXPECT_EQ(Count(), 1);
}

}  // namespace
