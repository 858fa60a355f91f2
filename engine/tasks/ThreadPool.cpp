#include "engine/tasks/ThreadPool.h"

#include <algorithm>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Signal.h"
#include "engine/tasks/Awaitables.h"
#include "engine/tasks/TasksInternal.h"

namespace Engine {
namespace {

struct PoolJob {
    std::function<void()> fn;
    std::coroutine_handle<> handle;
    Detail::PromiseBase* promise = nullptr;
};

struct Pool {
    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable idle;
    std::deque<PoolJob> queue;
    int busy = 0;
    int size = 0;
    std::once_flag started;
    // Never joined: the pool lives for the process and its workers sleep when there is no work.
    std::vector<std::thread> threads;

    void EnsureStarted() {
        std::call_once(started, [this] {
            size = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
            for (int i = 0; i < size; ++i) threads.emplace_back([this] { Loop(); });
        });
    }

    void Push(PoolJob job) {
        EnsureStarted();
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(job));
        }
        work.notify_one();
    }

    void Loop() {
        for (;;) {
            PoolJob job;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [this] { return !queue.empty(); });
                job = std::move(queue.front());
                queue.pop_front();
                ++busy;
            }
            Run(job);
            {
                std::lock_guard lock(mutex);
                --busy;
                if (busy == 0 && queue.empty()) idle.notify_all();
            }
        }
    }

    static void Run(PoolJob& job) {
        if (job.handle) {
            // Its routine stopped while it was queued: the main thread destroys it.
            if (job.promise && job.promise->abandoned.load())
                Detail::PostFrameToMain(job.handle, job.promise);
            else
                job.handle.resume();
            return;
        }
        try {
            job.fn();
        } catch (...) {
            LogCallbackException("worker job");
        }
    }
};

Pool& P() {
    static auto* pool = new Pool();
    return *pool;
}

}  // namespace

void ThreadPool::Post(std::function<void()> job) { P().Push({std::move(job), {}, nullptr}); }

void ThreadPool::WaitIdle() {
    auto& p = P();
    std::unique_lock lock(p.mutex);
    p.idle.wait(lock, [&] { return p.busy == 0 && p.queue.empty(); });
}

int ThreadPool::WorkerCount() {
    P().EnsureStarted();
    return P().size;
}

void Detail::PoolPostFrame(std::coroutine_handle<> h, PromiseBase* p) { P().Push({nullptr, h, p}); }

}  // namespace Engine
