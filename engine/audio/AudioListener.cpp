/*
 * Keeps the master volume and pause switch in a part of the engine context, so both begin and end
 * with it. Each accessor checks for the main thread and then reaches the state through S(), which
 * asserts that a context is live.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/audio/AudioPart.h"
#include "engine/base/Assert.h"
#include "engine/base/Math.h"

namespace Engine {
namespace {

// The master volume and pause switch; a new context starts at full volume, not paused.
struct ListenerState final : ContextPart {
    float volume = 1.0f;
    bool paused = false;
};
ListenerState& S() { return Detail::AudioPieceOf<ListenerState>(Detail::AudioPiece::Listener); }

}  // namespace

float AudioListener::Volume() {
    ENGINE_ASSERT_MAIN_THREAD("AudioListener::Volume");
    return S().volume;
}
void AudioListener::SetVolume(float volume) {
    ENGINE_ASSERT_MAIN_THREAD("AudioListener::SetVolume");
    // Finiteness is tested first, so positive infinity gives 0, while 1.5 is clamped to 1.
    S().volume = std::isfinite(volume) ? Mathf::Clamp01(volume) : 0.0f;
}
bool AudioListener::Paused() {
    ENGINE_ASSERT_MAIN_THREAD("AudioListener::Paused");
    return S().paused;
}
void AudioListener::SetPaused(bool paused) {
    ENGINE_ASSERT_MAIN_THREAD("AudioListener::SetPaused");
    S().paused = paused;
}

namespace Detail {
std::unique_ptr<ContextPart> MakeListenerPiece() { return std::make_unique<ListenerState>(); }
}  // namespace Detail

}  // namespace Engine
