#pragma once
// A black cover over the scene's first seconds: fully opaque for 7 s of real time from the
// scene's first frame, then faded out over 0.6 s, paused game or not.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace Boltwick::Game {

class BlackScreenDummy : public Engine::Component {
public:
    static constexpr float FadeDelay = 7.0f;
    static constexpr float FadeDuration = 0.6f;

    Engine::Ref<Engine::Image> blackScreen;

protected:
    void Start() override;
};

}  // namespace Boltwick::Game
