#pragma once
// One frame, in order:
//  1 clocks advance, due scene operations complete (EarlyFrame hooks)
//  2 start point
//  3 fixed steps: FixedUpdate, then Physics hooks, then PostPhysics hooks (at most 16 per frame)
//  4 Input hooks
//  5 start point, Update
//  6 UpdateTick hooks (task continuations, tick streams)
//  7 Tween hooks, then Advance hooks (animators, particles, agents, audio)
//  8 LateUpdate, then PostLate hooks (camera brain)
//  9 EndOfFrame hooks (end-of-frame routines, watches, layout, screenshots)
// 10 deferred destroys
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

enum class LoopPhase { EarlyFrame, Physics, PostPhysics, Input, UpdateTick, Tween, Advance, PostLate, EndOfFrame, Count };

class PlayerLoop {
public:
    using Hook = std::function<void()>;
    // Modules hook into phases; within a phase lower priority runs first, ties in add order.
    // Exceptions from a hook are logged. Returns a handle for RemoveHook.
    static int AddHook(LoopPhase phase, Hook hook, int priority = 0);
    static void RemoveHook(int handle);

    // Advances exactly one frame by dt seconds of unscaled time. Main thread only; never from
    // inside a frame (a callback that steps the loop is a contract violation).
    static void Step(float dt);
    static void StepFrames(int frames, float dt);
    // Steps until pred holds (checked before each frame); false when maxFrames ran out.
    static bool RunUntil(const std::function<bool()>& pred, int maxFrames, float dt);

    // The app's runner: paces frames to the target rate in real time until Application::Quit,
    // or the frame or seconds bound (0 = none) is reached.
    static void RunRealtime(float targetFps, int64_t maxFrames, double maxSeconds);
};

}  // namespace Engine
