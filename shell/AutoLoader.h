#pragma once
// Opens the login scene through the loader on its scene's first frame.
#include "engine/core/Component.h"

namespace Boltwick::Loading {

class AutoLoader : public Engine::Component {
protected:
    void Start() override;
};

}  // namespace Boltwick::Loading
