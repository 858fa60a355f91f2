#pragma once
// The one start of the game, shared by main and the tests: in the live engine context, with the
// settings and folders already given, it clears what a cut-off run left, opens the log file,
// registers the scenes and loads the first one. main then runs the loop in real time; a test
// steps it.
namespace Boltwick::Game {

void Boot();

}  // namespace Boltwick::Game
