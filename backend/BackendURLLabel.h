#pragma once
// Debug scene component without behaviour; scenes may carry it.
#include "engine/core/Component.h"

namespace Boltwick::Backend {

class BackendURLLabel : public Engine::Component {};

}  // namespace Boltwick::Backend
