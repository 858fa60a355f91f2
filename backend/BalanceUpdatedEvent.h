#pragma once
// Sent by the balance sync once it has applied the backend's balance record to the game's
// constants. Nothing listens to it.

namespace Boltwick::Game {

struct BalanceUpdatedEvent {};

}  // namespace Boltwick::Game
