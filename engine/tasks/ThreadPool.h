#pragma once
// The fixed worker pool behind SwitchToThreadPool, and the queue of work handed back to the
// main thread (drained at the update tick).
#include <functional>

namespace Engine {

class ThreadPool {
public:
    // Runs job on a worker (several run at once); its exceptions are logged. Any thread. Once
    // the engine context is ending (its workers joined) or when none is live, job is dropped unrun.
    static void Post(std::function<void()> job);
    // Blocks until no job is queued or running. Tests call it before stepping the frame that
    // should see the workers' results. Not from a worker.
    static void WaitIdle();
    // The number of workers (fixed for the process, at least 2).
    static int WorkerCount();
};

class MainThread {
public:
    // Runs fn on the main thread at the next update tick, in post order; its exceptions are
    // logged. Any thread. Ending the engine context drops what has not run yet, and what is
    // posted after that.
    static void Post(std::function<void()> fn);
};

}  // namespace Engine
