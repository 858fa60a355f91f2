#pragma once
// A scene built the way a scene builder adds the developer tools (AddDeveloperTools on its starter
// object, its UI set-up and its spawn factory), started as the game starts scenes, with the game's
// string table; what a player would see, read through the engine's text view.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Assets.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITextView.h"
#include "framework/core/Core.h"
#include "framework/core/SystemBase.h"
#include "framework/events/EventsExtensions.h"
#include "framework/events/IListen.h"
#include "framework/factories/FactorySpawn.h"
#include "framework/testing/StarterScene.h"
#include "game/scenes/DeveloperTools.h"
#include "shell/Localizator.h"
#include "testing/LogCapture.h"
#include "testing/SteppedLoop.h"
#include "ui_framework/glue/UIControllerSystem.h"
#include "ui_framework/glue/UIData.h"
#include "ui_framework/glue/UIExtensions.h"
#include "ui_framework/layers/UISetup.h"

namespace DeveloperToolsTesting {

class DeveloperToolsScene : public ::testing::Test {
protected:
    static constexpr int kScene = 12;

    void SetUp() override {
        const auto table = std::filesystem::path(BOLTWICK_SOURCE_DIR) / "content" / "loc.xml";
        std::ifstream in(table, std::ios::binary);
        Engine::Assets::AddText("loc",
                                {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
        Boltwick::Localization::Localizator::SetLanguage(Engine::SystemLanguage::English);
        Halcyra::UI::UISetup::RegisterManagerTemplate();
        factory = std::make_shared<Halcyra::FactorySpawn>();
        Engine::Assets::Add(factory);
    }

    // Builds and starts the scene in a developer build or not; data and systems run after the UI's.
    void StartScene(bool developmentBuild, std::function<void(Halcyra::Core&)> data = {},
                    std::function<void(Halcyra::Core&)> systems = {}, bool withFactory = true) {
        Engine::Application::SetDevelopmentBuild(developmentBuild);
        setup = std::make_shared<Halcyra::UI::UISetup>();
        FrameworkTesting::StarterScene scene;
        scene.Build = [this, withFactory](Engine::SceneObject& starterObject) {
            added = Boltwick::Game::AddDeveloperTools(starterObject, *setup,
                                                      withFactory ? factory.get() : nullptr);
            Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        };
        scene.ModuleList = Halcyra::Starters::Starter::Modules{};
        if (withFactory) scene.ModuleList->push_back(factory);
        scene.Data = [this, data](Halcyra::Core& core) {
            core.Add<Boltwick::UI::DataUISetup>()->Value = setup;
            core.Add<Boltwick::UI::DataUIManager>();
            if (data) data(core);
        };
        scene.Systems = [systems](Halcyra::Core& core) {
            core.Add<Boltwick::UI::UIControllerSystem>();
            if (systems) systems(core);
        };
        scene.Register(kScene);
        FrameworkTesting::LoadStarterScene(kScene);
        loop.Step();
    }

    // The texts a player sees, in draw order, joined by " | ".
    static std::string Visible() {
        std::string out;
        for (const auto& entry : Engine::UITextView::Entries()) {
            if (entry.Kind == "canvas" || entry.Text.empty()) continue;
            if (!out.empty()) out += " | ";
            out += entry.Text;
        }
        return out;
    }
    static void Click(const std::string& path) {
        std::string reason;
        EXPECT_TRUE(Engine::PointerInput::ClickPath(path, &reason)) << path << ": " << reason;
    }
    template <class T>
    static void Send(T event) {
        Halcyra::Extensions::EventsExtensions::SendGlobalEvent(nullptr, std::move(event));
    }

    Engine::Testing::LogCapture log;
    Engine::Testing::SteppedLoop loop;
    std::shared_ptr<Halcyra::FactorySpawn> factory;
    std::shared_ptr<Halcyra::UI::UISetup> setup;
    bool added = false;
};

// Records every event of type T it hears while registered.
template <class T>
class Heard : public Halcyra::Managers::SystemBase, public Halcyra::IListen<T> {
public:
    void Activate() override { Halcyra::Extensions::EventsExtensions::ListenGlobalEvent<T>(this); }
    void Deactivate() override { Halcyra::Extensions::EventsExtensions::UnlistenGlobalEvent<T>(this); }
    void handleCallback(T arguments) override { Events.push_back(std::move(arguments)); }
    std::vector<T> Events;
};

}  // namespace DeveloperToolsTesting
