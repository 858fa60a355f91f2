/*
 * Drives the frame: Step advances the clocks, then calls World and the registered hooks in a fixed
 * order, and the other runners are loops around Step. Clock values and hook lists live in two
 * context parts, reached through T() and L(), so they belong to the current engine context rather
 * than to globals. Hooks may add or remove hooks while they run; the lists are only reshaped once
 * a walk is over. A frame must never be started from inside another one.
 */
#include "engine/core/PlayerLoop.h"

#include "engine/core/CoreParts.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Engine {
namespace {

struct TimeState final : ContextPart {
    // A new scale waits in pendingScale until the next frame begins, so timeScale is constant
    // within a frame.
    float delta = 0, unscaledDelta = 0, fixedDelta = 0.02f, timeScale = 1, pendingScale = 1;
    // fixedOwed is scaled time not yet used up by fixed steps; what is left over carries into the
    // next frame.
    double time = 0, unscaledTime = 0, fixedOwed = 0;
    int64_t frames = 0;
    bool inFixed = false;
};
TimeState& T() { return Detail::PartOf<TimeState>(ContextSlot::Time); }

constexpr int kPhases = static_cast<int>(LoopPhase::Count);

struct HookEntry {
    int handle;
    int priority;
    // Shared so a hook that removes itself is not destroyed while it runs.
    std::shared_ptr<PlayerLoop::Hook> fn;
};
struct LoopState final : ContextPart {
    std::vector<HookEntry> hooks[kPhases];
    // While a phase's list is walked, adds to it wait and removals only clear the entry.
    bool walking[kPhases] = {};
    bool removedDuringWalk[kPhases] = {};
    // The int is the phase index the entry is waiting for.
    std::vector<std::pair<int, HookEntry>> pendingAdds;
    int nextHandle = 1;
    bool stepping = false;
};
LoopState& L() { return Detail::PartOf<LoopState>(ContextSlot::PlayerLoop); }

// Taken during static initialisation, so real time does not depend on any engine context.
const auto processStart = std::chrono::steady_clock::now();

void Insert(std::vector<HookEntry>& list, HookEntry entry) {
    // upper_bound places the entry after those of equal priority, which keeps ties in add order:
    // adding priority 0 to 0, 0, 5 puts it third.
    auto pos = std::upper_bound(list.begin(), list.end(), entry.priority,
                                [](int p, const HookEntry& e) { return p < e.priority; });
    list.insert(pos, std::move(entry));
}

// A hook added during the walk runs from the next walk on; one removed during it is skipped.
void RunHooks(LoopPhase phase) {
    auto& l = L();
    const int p = static_cast<int>(phase);
    auto& list = l.hooks[p];
    l.walking[p] = true;
    // The list neither grows nor shrinks during the walk, so the index and the reference stay
    // valid.
    for (size_t i = 0; i < list.size(); ++i) {
        // This copy keeps the function alive when the hook clears its own entry.
        std::shared_ptr<PlayerLoop::Hook> fn = list[i].fn;
        if (!fn) continue;
        try {
            (*fn)();
        } catch (...) {
            // One failing hook does not stop the others or the frame.
            LogCallbackException("player loop hook");
        }
    }
    l.walking[p] = false;
    if (l.removedDuringWalk[p]) {
        l.removedDuringWalk[p] = false;
        list.erase(std::remove_if(list.begin(), list.end(), [](auto& e) { return !e.fn; }), list.end());
    }
    if (!l.pendingAdds.empty()) {
        // Entries waiting for another phase are put back and stay until that phase's own walk
        // ends.
        auto pending = std::move(l.pendingAdds);
        l.pendingAdds.clear();
        for (auto& [phaseIndex, entry] : pending) {
            if (phaseIndex == p)
                Insert(list, std::move(entry));
            else
                l.pendingAdds.push_back({phaseIndex, std::move(entry)});
        }
    }
}

constexpr int kMaxFixedStepsPerFrame = 16;

}  // namespace

// Inside a fixed step the caller gets the fixed length, so the same code works in FixedUpdate and
// Update.
float Time::DeltaTime() { return T().inFixed ? T().fixedDelta : T().delta; }
float Time::UnscaledDeltaTime() { return T().unscaledDelta; }
float Time::FixedDeltaTime() { return T().fixedDelta; }
// The floor keeps the step positive; at zero or below, the fixed loop could not work off the time
// owed.
void Time::SetFixedDeltaTime(float step) { T().fixedDelta = std::max(0.0001f, step); }
// Reads back the value last set, even though the clocks use it only from the next frame.
float Time::TimeScale() { return T().pendingScale; }
void Time::SetTimeScale(float scale) { T().pendingScale = std::max(0.0f, scale); }
double Time::TimeSinceStart() { return T().time; }
double Time::UnscaledTimeSinceStart() { return T().unscaledTime; }
int64_t Time::FrameCount() { return T().frames; }
bool Time::InFixedStep() { return T().inFixed; }
double Time::RealtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
}

int PlayerLoop::AddHook(LoopPhase phase, Hook hook, int priority) {
    auto& l = L();
    int handle = l.nextHandle++;
    const int p = static_cast<int>(phase);
    HookEntry entry{handle, priority, std::make_shared<Hook>(std::move(hook))};
    if (l.walking[p])
        l.pendingAdds.push_back({p, std::move(entry)});
    else
        Insert(l.hooks[p], std::move(entry));
    return handle;
}

void PlayerLoop::RemoveHook(int handle) {
    auto& l = L();
    for (int p = 0; p < kPhases; ++p) {
        auto& list = l.hooks[p];
        for (auto& e : list)
            if (e.handle == handle && l.walking[p]) {
                // Only the function is dropped; the entry stays in place so the running walk keeps
                // its position.
                e.fn = nullptr;
                l.removedDuringWalk[p] = true;
            }
        if (!l.walking[p])
            list.erase(std::remove_if(list.begin(), list.end(), [&](auto& e) { return e.handle == handle; }),
                       list.end());
    }
    // Also covers a hook that was added and removed within the same walk, which then never runs.
    l.pendingAdds.erase(std::remove_if(l.pendingAdds.begin(), l.pendingAdds.end(),
                                       [&](auto& a) { return a.second.handle == handle; }),
                        l.pendingAdds.end());
}

void PlayerLoop::Step(float dt) {
    ENGINE_ASSERT_MAIN_THREAD("PlayerLoop::Step");
    ENGINE_ASSERT(!L().stepping, "PlayerLoop::Step called from inside a frame");
    if (dt < 0) dt = 0;
    L().stepping = true;
    // A destructor clears the flag, so an exception leaving the frame does not block later steps.
    struct EndStep {
        ~EndStep() { L().stepping = false; }
    } endStep;
    auto& t = T();
    // 1. clocks, due operations
    t.timeScale = t.pendingScale;
    t.unscaledDelta = dt;
    // A long frame is cut to a third of a second before scaling: dt 0.5 at scale 2 gives about
    // 0.667, while unscaledTime still gains the full 0.5.
    t.delta = std::min(dt, 1.0f / 3.0f) * t.timeScale;
    t.time += t.delta;
    t.unscaledTime += dt;
    t.frames++;
    SceneManager::ProcessOperations(dt);
    RunHooks(LoopPhase::EarlyFrame);
    // 2. start point
    World::StartPoint();
    // 3. fixed steps
    if (t.timeScale > 0) {
        t.fixedOwed += t.delta;
        int steps = 0;
        // The small tolerance lets a step run when rounding leaves the sum just short. With a 0.02
        // step, a 0.05 frame runs two steps and carries 0.01; a 0.667 frame stops at 16 steps with
        // about 0.347 owed, which is then cut to 0.02.
        while (t.fixedOwed + 1e-9 >= t.fixedDelta && steps < kMaxFixedStepsPerFrame) {
            t.fixedOwed -= t.fixedDelta;
            ++steps;
            // Set around the hooks too, so physics hooks also see the fixed delta.
            t.inFixed = true;
            World::RunFixedUpdate();
            RunHooks(LoopPhase::Physics);
            RunHooks(LoopPhase::PostPhysics);
            t.inFixed = false;
        }
        // Time owed beyond the cap is dropped rather than carried into a spiral.
        if (steps == kMaxFixedStepsPerFrame) t.fixedOwed = std::min(t.fixedOwed, static_cast<double>(t.fixedDelta));
    }
    // 4. input
    RunHooks(LoopPhase::Input);
    // 5. start point, updates
    World::StartPoint();
    World::RunUpdate();
    // 6. update tick
    Log::DeliverQueued();
    RunHooks(LoopPhase::UpdateTick);
    // 7. tweens, then the models that advance per frame
    RunHooks(LoopPhase::Tween);
    RunHooks(LoopPhase::Advance);
    // 8. late updates
    World::RunLateUpdate();
    RunHooks(LoopPhase::PostLate);
    // 9. end of frame
    RunHooks(LoopPhase::EndOfFrame);
    // 10. deferred destroys
    World::ProcessDestroys();
}

void PlayerLoop::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

bool PlayerLoop::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Step(dt);
    }
    // A last check after the final frame, so a condition met by that frame still counts.
    return pred();
}

void PlayerLoop::RunRealtime(float targetFps, int64_t maxFrames, double maxSeconds) {
    using clock = std::chrono::steady_clock;
    // Rates below 1 are treated as 1, so a frame is never planned longer than a second.
    const auto frameLength = std::chrono::duration<double>(1.0 / std::max(1.0f, targetFps));
    auto start = clock::now();
    auto last = start;
    int64_t frames = 0;
    while (!Application::QuitRequested()) {
        auto now = clock::now();
        float dt = static_cast<float>(std::chrono::duration<double>(now - last).count());
        last = now;
        // The first measured time is close to zero, so that frame gets the nominal length instead.
        Step(frames == 0 ? static_cast<float>(frameLength.count()) : dt);
        ++frames;
        // Bounds are tested after the step, so at least one frame runs unless quit was already
        // requested.
        if (maxFrames > 0 && frames >= maxFrames) break;
        if (maxSeconds > 0 && std::chrono::duration<double>(clock::now() - start).count() >= maxSeconds) break;
        // Counted from the start of the frame, so work time is part of the pace. A frame that
        // overran does not sleep, and the lost time shows up in the next dt.
        auto next = now + std::chrono::duration_cast<clock::duration>(frameLength);
        std::this_thread::sleep_until(next);
    }
}

namespace Detail {
std::unique_ptr<ContextPart> MakeTimePart() { return std::make_unique<TimeState>(); }
std::unique_ptr<ContextPart> MakePlayerLoopPart() { return std::make_unique<LoopState>(); }
}  // namespace Detail

}  // namespace Engine
