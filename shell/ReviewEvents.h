#pragma once
// The review prompt's global event.

namespace Boltwick::Review {

// Asks for the game's store page to be opened; each one opens it again.
struct ReviewShowEvent {};

}  // namespace Boltwick::Review
