#include "engine/tasks/Task.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/tasks/TasksInternal.h"

namespace Engine::Detail {
namespace {

bool IsCancellation(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const OperationCanceledException&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

PromiseBase::PromiseBase() {
    // A coroutine run with no live context has nothing to end it early; it is not listed.
    TasksState* tasks = TasksOrNull();
    if (!tasks) return;
    listed = true;
    std::lock_guard guard(tasks->liveLock);
    liveNext = tasks->liveHead;
    if (tasks->liveHead) tasks->liveHead->livePrev = this;
    tasks->liveHead = this;
}

PromiseBase::~PromiseBase() {
    if (!listed) return;
    // A listed frame never outlives its context's tasks state: Stop destroys it.
    TasksState& tasks = Tasks();
    std::lock_guard guard(tasks.liveLock);
    (livePrev ? livePrev->liveNext : tasks.liveHead) = liveNext;
    if (liveNext) liveNext->livePrev = livePrev;
}

void DestroyAllFrames() {
    // Destroying one frame runs its locals' destructors; none of them can free another frame,
    // so taking the head each time visits every frame once.
    TasksState& tasks = Tasks();
    for (;;) {
        PromiseBase* p;
        {
            std::lock_guard guard(tasks.liveLock);
            p = tasks.liveHead;
        }
        if (!p) return;
        p->handle.destroy();
    }
}

void ReportUnhandled(const std::exception_ptr& error) {
    if (!error || IsCancellation(error)) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Exception(std::string("[Tasks] unhandled task failure: ") + e.what());
    } catch (...) {
        Log::Exception("[Tasks] unhandled task failure: unknown exception");
    }
}

StateBase::~StateBase() {
    // Neither awaited nor forgotten: the failure reaches the sink now.
    if (error && !observed.load()) ReportUnhandled(error);
}

void StateBase::AfterFinishSlow(bool post, const std::shared_ptr<StateBase>& self) {
    if (post) {
        PostAwaiterToMain(self);
    } else if (forgotten.load() && !observed.exchange(true)) {
        ReportUnhandled(error);
    }
}

void StateBase::ResumeAwaiterOnMain() {
    AwaiterRecord* a;
    {
        std::lock_guard guard(lock);
        a = awaiter;
        awaiter = nullptr;
    }
    // Null when the awaiting frame was destroyed meanwhile.
    if (a) ResumeOnMain(a->handle, a->promise);
}

void StateBase::Forget() {
    forgotten.store(true);
    if (done.load() && error && !observed.exchange(true)) ReportUnhandled(error);
}

bool StateBase::IsCanceled() const { return error && IsCancellation(error); }
bool StateBase::IsFaulted() const { return error && !IsCancellation(error); }

}  // namespace Engine::Detail
