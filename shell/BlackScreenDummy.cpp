/*
 * Sets up one tween that takes the cover's alpha evenly from 1 to 0, ending 7.6 s after Start.
 */
#include "shell/BlackScreenDummy.h"

#include "engine/tween/Easing.h"
#include "framework/extensions/TweenExtensions.h"

namespace Boltwick::Game {

void BlackScreenDummy::Start() {
    Halcyra::Extensions::TweenExtensions::TweenAlpha(blackScreen.Get(), 0.0f, FadeDuration,
                                                     Engine::Ease::Linear)
        .SetFrom(1.0f)
        .SetDelay(FadeDelay)
        .SetUnscaledTime();
}

}  // namespace Boltwick::Game
