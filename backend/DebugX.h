#pragma once
// Debug class without members or behaviour.

namespace Boltwick::Backend {

class DebugX {};

}  // namespace Boltwick::Backend
