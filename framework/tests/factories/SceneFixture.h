#pragma once
// A scene started by a real starter that registers the framework's managers and the given
// modules, as the game's scenes do; templates are built by code.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Templates.h"
#include "engine/render/Assets.h"
#include "framework/core/Core.h"
#include "framework/core/Starter.h"
#include "framework/tests/TestSupport.h"

namespace FrameworkTesting {

class TestStarter final : public Halcyra::Starters::Starter {
public:
    TestStarter() = default;
    TestStarter(const TestStarter&) = default;
};

class SceneFixture : public FrameworkTest {
protected:
    using Modules = Halcyra::Starters::Starter::Modules;

    // Loads build index `index` (registered on first use) whose starter registers modules.
    void LoadScene(Modules modules, int index = 0,
                   Engine::LoadSceneMode mode = Engine::LoadSceneMode::Single) {
        Engine::SceneManager::Register(index, "Scene" + std::to_string(index), [modules](Engine::Scene&) {
            auto starter = Engine::SceneObject::Create("Starter");
            starter->AddComponent<TestStarter>()->SetModules(modules);
        });
        Engine::SceneManager::LoadScene(index, mode);
        // The starter's Start runs the Core's start list before the first frame.
        loop.Step();
    }

    // A factory asset owned by the registry, as the editor's assets are.
    template <class T>
    static std::shared_ptr<T> NewAsset() {
        auto asset = std::make_shared<T>();
        Engine::Assets::Add(asset);
        return asset;
    }

    // A template built by code under name; build gets the root.
    static Engine::SceneObject* NewTemplate(const std::string& name, std::function<void(Engine::SceneObject&)> build) {
        Engine::Templates::Register(name, std::move(build));
        return Engine::Templates::Get(name);
    }
};

}  // namespace FrameworkTesting
