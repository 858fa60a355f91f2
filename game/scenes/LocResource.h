#pragma once
// The string table content/loc.xml, built into the program (LocResource.cmake), so the game finds
// its texts wherever it runs from.
#include <string_view>

namespace Boltwick::Game {

std::string_view LocResourceText();

}  // namespace Boltwick::Game
