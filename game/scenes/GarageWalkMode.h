#pragma once
// The menu scene's walk mode, put in by the menu builder:
//
//   WalkMode                    active while walking
//     Player                    SceneEntity, kinematic Rigidbody, CapsuleCollider, DataInteractorWrapper
//       Eye                     Camera (main), VirtualCamera: the walking view
//     WalkModeUI/MenuButton     ChangeGarageModeHelper (to the menu)
//   MenuCamera                  Camera (main), driven by the garage's virtual cameras; active in menu mode
//     MenuModeUI/WalkButton     ChangeGarageModeHelper (back to walking)
//
// and on the starter's object DataGarageModeWrapper (the two objects) and DataCharacterWrapper
// (the player). The walking player is on its own layer; the interaction triggers of equipment and
// staff sit on a layer that meets that one only, so staff never announce staff.
namespace Engine {
class SceneObject;
}

namespace Boltwick::Game {

namespace GarageLayers {

inline constexpr int kWalkingPlayer = 8;
inline constexpr int kInteraction = 9;

// The interaction layer meets the walking player's layer and no other (itself included).
void Apply();

}  // namespace GarageLayers

void AddMenuWalkMode(Engine::SceneObject& starterObject);

}  // namespace Boltwick::Game
