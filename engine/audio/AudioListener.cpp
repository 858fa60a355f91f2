#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/base/Math.h"
#include "engine/core/PlayerLoop.h"

namespace Engine {
namespace {

struct ListenerState {
    float volume = 1.0f;
    bool paused = false;
    bool hooked = false;
};
ListenerState& S() {
    static auto* s = new ListenerState();
    if (!s->hooked) {
        s->hooked = true;
        PlayerLoop::OnReset([] {
            S().volume = 1.0f;
            S().paused = false;
        });
    }
    return *s;
}

}  // namespace

float AudioListener::Volume() { return S().volume; }
void AudioListener::SetVolume(float volume) { S().volume = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f; }
bool AudioListener::Paused() { return S().paused; }
void AudioListener::SetPaused(bool paused) { S().paused = paused; }

}  // namespace Engine
