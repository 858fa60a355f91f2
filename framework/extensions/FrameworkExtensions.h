#pragma once
// Helpers the framework and the game call everywhere: integer percentages, sprite fades,
// renderer colours and single-angle rotation edits. The delayed action lives at the end of the
// class, with the timers. Main thread.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Math.h"

namespace Engine {
class Renderer;
class SpriteRenderer;
class Transform;
}  // namespace Engine

namespace Halcyra::Timers {
class Timer;
}

namespace Halcyra::Extensions {

class FrameworkExtensions {
public:
    // value * percentage * 0.01 in single precision, truncated toward zero to an int (saturated
    // at the int range; NaN gives 0).
    static int32_t GetPercentage(int32_t value, float percentage);

    // Cancels every tween on the sprite's object, then fades the sprite colour's alpha from its
    // current value to alpha over time seconds (linear); red, green and blue stay. A null or
    // destroyed sprite does nothing.
    static void SetAlpha(Engine::SpriteRenderer* sprite, float alpha = 1.0f, float time = 0.1f);
    // The same from fromAlpha. time has no default: (sprite, a, b) already means (alpha, time).
    static void SetAlpha(Engine::SpriteRenderer* sprite, float fromAlpha, float alpha, float time);

    // Sets the main colour of the renderer's own material copy and assigns that copy back. A null
    // renderer, or one without a material, does nothing.
    static void SetColor(Engine::Renderer* renderer, Engine::Color color);

    // The rotation with the Euler x (or y) angle replaced.
    static Engine::Quaternion SetX(Engine::Quaternion quaternion, float value);
    static Engine::Quaternion SetY(Engine::Quaternion quaternion, float value);
    // Replaces the Euler y angle of the transform's local rotation. Null does nothing.
    static void SetLocalRotationY(Engine::Transform* transform, float value);

    // ---- delayed actions (timers) ----
    // Runs action once, on the first walk of the scene's timers at which the frame times added
    // since this call reach delay seconds (unscaled time when ignoreTimescale, else game time,
    // which stands still at time scale 0); a delay of 0 or less runs on the next walk, never
    // inside this call. Uses a pooled timer of the ManagerTimers of Core::Instance() and returns
    // it: ReturnToPool on it cancels the action; forget it once the action has run. Without a
    // Core or a ManagerTimers nothing is scheduled and the result is null. sender is not used.
    static std::shared_ptr<Timers::Timer> DoActionWithDelay(const void* sender, std::function<void()> action,
                                                            float delay, bool ignoreTimescale = false);
};

// ---- delayed actions (timers) ----

}  // namespace Halcyra::Extensions
