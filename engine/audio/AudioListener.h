#pragma once
// The ears of the scene. Headless it only carries the global volume and pause switch, which
// belong to the engine context. Main thread only.
#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    // Master volume, clamped to 0..1; 1 until set. Sources keep their own volumes.
    static float Volume();
    static void SetVolume(float volume);
    // Stored and read back; the headless clocks run regardless.
    static bool Paused();
    static void SetPaused(bool paused);
};

}  // namespace Engine
