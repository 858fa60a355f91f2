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
#include "engine/tasks/TasksParts.h"

namespace Engine {
namespace {

struct PoolJob {
    std::function<void()> fn;
    std::coroutine_handle<> handle;
    Detail::PromiseBase* promise = nullptr;
};

int PoolSize() { return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)); }

// The worker pool of the live context. Its workers start with the first job and are joined by
// Stop, which comes before the tasks state drops the frames (its slot is later, so it stops
// first): after it no frame runs on a worker.
struct Pool final : ContextPart {
    ~Pool() override { Stop(); }

    // Lets the running jobs finish, joins the workers and drops the queued jobs unrun. A queued
    // frame stays suspended and is destroyed with the other pending frames. Jobs posted from
    // then on are dropped.
    void Stop() override {
        std::deque<PoolJob> dropped;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            dropped.swap(queue);
        }
        work.notify_all();
        for (auto& t : threads) t.join();
        threads.clear();
        idle.notify_all();
    }

    std::mutex mutex;
    std::condition_variable work;
    std::condition_variable idle;
    std::deque<PoolJob> queue;
    int busy = 0;
    bool stopping = false;
    std::vector<std::thread> threads;

    void Push(PoolJob job) {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            if (threads.empty())
                for (int i = 0; i < PoolSize(); ++i) threads.emplace_back([this] { Loop(); });
            queue.push_back(std::move(job));
        }
        work.notify_one();
    }

    void Loop() {
        for (;;) {
            PoolJob job;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [this] { return stopping || !queue.empty(); });
                if (queue.empty()) return;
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

// Null while no context is live: posts are then dropped (any thread).
Pool* P() { return static_cast<Pool*>(Detail::PartOrNull(ContextSlot::WorkerPool)); }

}  // namespace

void ThreadPool::Post(std::function<void()> job) {
    if (Pool* p = P()) p->Push({std::move(job), {}, nullptr});
}

void ThreadPool::WaitIdle() {
    Pool* p = P();
    if (!p) return;
    std::unique_lock lock(p->mutex);
    p->idle.wait(lock, [&] { return p->busy == 0 && p->queue.empty(); });
}

int ThreadPool::WorkerCount() { return PoolSize(); }

void Detail::PoolPostFrame(std::coroutine_handle<> h, PromiseBase* p) {
    // A frame the pool will not take stays suspended until the tasks state destroys it.
    if (Pool* pool = P()) pool->Push({nullptr, h, p});
}

std::unique_ptr<ContextPart> Detail::MakeWorkerPoolPart() { return std::make_unique<Pool>(); }

}  // namespace Engine
