#pragma once
// The settings a run of the game against a local backend passes (what scripts/run gives the binary
// on its command line), for the tests and benchmarks that boot the game in-process. An engine
// reset forgets settings, so each boot sets them again.
#include <string>

namespace Boltwick::Game {

// baseUrl: the backend's address with its trailing slash. Also sets the device language to English.
void ApplyLocalRunSettings(const std::string& baseUrl);

}  // namespace Boltwick::Game
