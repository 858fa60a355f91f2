#pragma once
// A system: switchable and disposable, nothing of its own.
#include "framework/core/LifeCycle.h"

namespace Halcyra::Managers {

class ISystem : public virtual ISwitchable, public virtual IDisposable {};

}  // namespace Halcyra::Managers
