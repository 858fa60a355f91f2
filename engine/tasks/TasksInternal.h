#pragma once
// Engine-internal glue between the tasks module's source files.
#include <coroutine>
#include <memory>

#include "engine/tasks/Task.h"

namespace Engine::Detail {

// Destroys every pending Task frame without resuming it (engine reset).
void DestroyAllFrames();
// Forgets every routine (engine reset, after the frames are gone).
void ResetRoutines();
// Ends routines when their object is deactivated or destroyed; called once at start-up.
void InstallRoutineHooks();
// False when p belongs to a routine that may no longer run; that routine is then stopped (which
// may destroy p's frame).
bool EnsureRoutineMayRun(PromiseBase* p);
// Queues a frame on a worker.
void PoolPostFrame(std::coroutine_handle<> h, PromiseBase* p);

}  // namespace Engine::Detail
