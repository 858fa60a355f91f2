#pragma once
// Scene 0, the first scene: the scene loader and the loading screen, both kept alive for the whole
// run, and the auto-loader that opens the login scene through them.
//
//   [Loader]                         LoadingController (kept alive)
//   [LoadingUI]                      canvas, LoadingScreenController (kept alive)
//     LoadingScreen                  its own canvas and fading group, LoadingScreen
//       Background, Title, Progress, Advice
//   AutoLoader                       AutoLoader (ends with the scene)
namespace Engine {
class Scene;
}

namespace Boltwick::Game {

// Draws above every other canvas of the game.
constexpr int kLoadingUISortingOrder = 1000;

void BuildLoadingScene(Engine::Scene& scene);

}  // namespace Boltwick::Game
