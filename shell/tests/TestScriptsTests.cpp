// The developers' scene scripts in a scene started as the game starts its scenes: the drawing aid
// that removes itself, the drift score labels, and the leaderboard read over a scripted backend.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/net/ScriptedWebTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Core.h"
#include "framework/testing/StarterScene.h"
#include "http_client/HTTPv2.h"
#include "racing/model/DriftData.h"
#include "shell/DriftPointsTest.h"
#include "shell/TestLeaderboard.h"
#include "shell/VisualDebugger.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "testing/TempDataFolder.h"

namespace {

using Boltwick::Game::DataDriftPoints;
using Boltwick::Game::DataDriftSkid;
using Halcyra::Core;
using Reply = Engine::ScriptedWebTransport::Reply;

// The build index these tests register their scene under and load it by.
constexpr int kScene = 14;
constexpr const char* kBackend = "https://backend.test/";

class TestScriptsTest : public ::testing::Test {
protected:
    // The scene, with its drift data, and one object made by build once the starter exists.
    void Start(std::function<void(Engine::SceneObject&)> build) {
        // The data is added through the scene's own hook, so a script can find it in the core when
        // it starts.
        FrameworkTesting::StarterScene scene;
        scene.Data = [](Core& core) {
            core.Add<DataDriftPoints>();
            core.Add<DataDriftSkid>();
        };
        // The callback is copied into the lambda, which the scene keeps and runs later, during the
        // load.
        scene.Build = [build](Engine::SceneObject&) { build(*Engine::SceneObject::Create("Script")); };
        scene.Register(kScene);
        FrameworkTesting::LoadStarterScene(kScene);
        // One frame passes before a test looks, so that the scripts have started.
        loop.Step();
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::TempDataFolder folder;
    Engine::Testing::SteppedLoop loop;
};

TEST_F(TestScriptsTest, TheVisualDebuggerIsGoneOnceItsObjectWakes) {
    Engine::SceneObject* object = nullptr;
    Start([&](Engine::SceneObject& script) {
        script.AddComponent<VisualDebugger>();
        // The object is created inside the load, so its address is carried out to the test here.
        // The object itself must survive; only the component goes.
        object = &script;
    });
    EXPECT_EQ(object->GetComponent<VisualDebugger>(), nullptr);
}

TEST_F(TestScriptsTest, TheDriftLabelsShowTheRunsAndTheSlidesPointsCutToWholeNumbers) {
    DriftPointsTest* script = nullptr;
    Start([&](Engine::SceneObject& object) {
        script = object.AddComponent<DriftPointsTest>();
        script->text = Engine::SceneObject::Create("Text", object.transform())->AddComponent<Engine::Text>();
        script->skid = Engine::SceneObject::Create("Skid", object.transform())->AddComponent<Engine::Text>();
    });
    // References to the live values, so setting them below notifies the labels just as the game's
    // own changes would.
    auto& points = Core::Get<DataDriftPoints>()->Points;
    auto& slide = Core::Get<DataDriftSkid>()->TotalPoints;
    EXPECT_EQ(script->text->GetText(), "0");
    EXPECT_EQ(script->skid->GetText(), "0");
    const struct {
        float points, slide;
        const char *text, *skid;
    } rows[] = {{12.9f, 3.5f, "12", "3"}, {1500.0f, 0.99f, "1500", "0"}, {-3.7f, -0.5f, "-3", "0"}};
    for (const auto& row : rows) {
        points.SetValue(row.points);
        slide.SetValue(row.slide);
        // No frame is stepped in between, so the label has to change within SetValue itself.
        EXPECT_EQ(script->text->GetText(), row.text);
        EXPECT_EQ(script->skid->GetText(), row.skid);
    }
    // Its object gone, it follows nothing.
    const int followers = points.SubscriberCount();
    Engine::Object::Destroy(script->gameObject());
    // The destruction takes effect with this step, so the count is read only after it.
    loop.Step();
    EXPECT_EQ(points.SubscriberCount(), followers - 1);
    // A subscription left behind would now write to a label that no longer exists.
    points.SetValue(7);
}

class TestLeaderboardTest : public TestScriptsTest {
protected:
    // Address, token and transport are in place before a test calls Start, so the script's first
    // request already meets the scripted backend.
    void SetUp() override {
        Engine::Application::SetSetting(Boltwick::Backend::HTTP::HTTPv2::UrlSetting, kBackend);
        Boltwick::Backend::HTTP::HTTPv2::SetToken("Token abc");
        Engine::SetDefaultWebTransport(transport);
        // Cuts the base address off and answers by the exact rest. A request with another query
        // gets the 404, so the tests also check the route the script builds.
        transport->SetResponder([this](const Engine::WebTransfer& transfer) {
            const std::string route = transfer.Url.substr(std::string(kBackend).size());
            if (route == "api/data/")
                return Reply::Answer(200, R"({"cars":[{"id":1,"name":"Rook R6"},{"id":5,"name":"Busik"}]})");
            // Read when the request arrives, so a test can replace the rows up to its call of
            // Read.
            if (route == kRoute) return rows;
            return Reply::Answer(404, R"({"detail":"Not found."})");
        });
    }
    // The responder holds a pointer to this fixture, so the transport must stop being the default
    // before the fixture is destroyed.
    void TearDown() override { Engine::SetDefaultWebTransport(nullptr); }

    TestLeaderboard* Read() {
        TestLeaderboard* script = nullptr;
        Start([&](Engine::SceneObject& object) { script = object.AddComponent<TestLeaderboard>(); });
        // Waits for a record or for the script's log line, so a failed read ends the wait as well.
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(
            loop.StepUntil([&] { return !script->records.empty() || log.Contains("[TestLeaderboard]"); }));
        // A few more frames give a repeated or late answer the chance to show up in the records.
        loop.Frames(3);
        return script;
    }

    static constexpr const char* kRoute = "api/leaderboards/?location=1&mode=2&track=1&all_time=True";
    std::shared_ptr<Engine::ScriptedWebTransport> transport =
        std::make_shared<Engine::ScriptedWebTransport>();
    // The cars are crossed on purpose: the first row names id 5, which is second in the car list.
    // Matching by position would give "Rook R6" to bob, matching by id gives "Busik".
    Reply rows = Reply::Answer(
        200, R"([{"value":60000,"username":"bob","car":5},{"value":65000,"username":"ann","car":1}])");
};

TEST_F(TestLeaderboardTest, ItKeepsOneRecordPerRowOfTheFirstCitySprintTrackOfAllTime) {
    TestLeaderboard* script = Read();
    // Stops the test here if the count is wrong, as the lines below index both records.
    ASSERT_EQ(script->records.size(), 2u);
    EXPECT_EQ(script->records[0].name, "bob");
    EXPECT_EQ(script->records[0].score, 60000);
    EXPECT_EQ(script->records[0].car, "Busik");
    EXPECT_EQ(script->records[1].name, "ann");
    EXPECT_EQ(script->records[1].car, "Rook R6");
}

TEST_F(TestLeaderboardTest, AFailedReadIsLoggedAndKeepsNothing) {
    // The status is 200 but the body is an object where a list of rows is expected, so the failure
    // has to be noticed from the content.
    rows = Reply::Answer(200, R"({"detail":"no rows"})");
    TestLeaderboard* script = Read();
    EXPECT_TRUE(script->records.empty());
    EXPECT_TRUE(log.Contains("[TestLeaderboard] the leaderboard read failed"));
}

}  // namespace
