#pragma once
// Registers the builder of every build index (0..39) with the scene manager.
namespace Boltwick::Game {

constexpr int kSceneCount = 40;
// The fixed scene names; saved preference keys are built from them, so they never change.
const char* SceneName(int buildIndex);
void RegisterScenes();

}  // namespace Boltwick::Game
