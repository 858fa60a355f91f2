#pragma once
// The career's global events that other subsystems hear.

namespace Boltwick::Career {

// The backend's soft and then hard balance have been applied to the money data components.
struct MoneyValueSyncedEvent {};

}  // namespace Boltwick::Career
