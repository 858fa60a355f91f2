#pragma once
// Scenes for the local save's tests: a scripted starter registering what the test lists, loaded
// the way the game loads scenes, and an empty scene whose Single load ends the others (so their
// scene-end saves run while the test's data folder still exists).
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Scene.h"
#include "framework/core/Core.h"
#include "framework/testing/StarterScene.h"

namespace SaveTesting {

constexpr int kEmptyScene = 39;

// Registers the scene under buildIndex and loads it at once (woken, not yet started).
inline Halcyra::Core* Load(int buildIndex, FrameworkTesting::StarterScene scene) {
    scene.Register(buildIndex);
    auto* starter = FrameworkTesting::LoadStarterScene(buildIndex);
    return starter != nullptr ? starter->GetCore() : nullptr;
}

// Ends every loaded scene.
inline void EndScenes() {
    Engine::SceneManager::Register(kEmptyScene, "Empty", [](Engine::Scene&) {});
    Engine::SceneManager::LoadScene(kEmptyScene);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

}  // namespace SaveTesting
