#pragma once
// The employees' scene objects stand in their places, each already given its place's animation
// controller.
namespace Boltwick::Career {

struct EmployersSceneUpdatedEvent {};

}  // namespace Boltwick::Career
