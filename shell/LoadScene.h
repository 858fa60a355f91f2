#pragma once
// A control's load of one scene (an editor-bound button calls Load): a Single load after 0.5 s;
// the login and menu scenes keep the screen up 8 s longer.
#include <string>

#include "engine/core/Component.h"

namespace Boltwick::Loading {

class LoadScene : public Engine::Component {
public:
    int sceneIndex = 0;
    // Nothing reads it.
    std::string SceneName;

    void Load();
};

}  // namespace Boltwick::Loading
