#pragma once
// The save's global events.
#include <cstdint>

namespace Boltwick::Save {

// Asks for the save file to be written now.
struct SaveDataEvent {};

// The player is back after this many whole days away (1 to 370).
struct InactivityDayEvent {
    std::int32_t Days = 0;
};

}  // namespace Boltwick::Save
