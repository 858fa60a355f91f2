// The reactive module's state in the live context: the tick stream and the frame polls of the
// watches.
#include "engine/reactive/Watch.h"

#include <vector>

#include "engine/base/Assert.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/reactive/ReactivePart.h"

namespace Engine {
namespace {

struct Poll {
    std::function<bool()> fn;
    bool alive = true;
};

class PollDisposable final : public IDisposable {
public:
    explicit PollDisposable(std::weak_ptr<Poll> poll) : poll_(std::move(poll)) {}
    void Dispose() override {
        if (auto p = poll_.lock()) p->alive = false;
        poll_.reset();
    }

private:
    std::weak_ptr<Poll> poll_;
};

void RunPolls(WatchAt at);

struct ReactiveState final : ContextPart {
    // After the task continuations at the update tick, before the layout at the end of the frame.
    ReactiveState() {
        hooks[0] = PlayerLoop::AddHook(LoopPhase::UpdateTick, [this] {
            RunPolls(WatchAt::UpdateTick);
            ticks.OnNext(Time::FrameCount());
        }, 100);
        hooks[1] = PlayerLoop::AddHook(LoopPhase::EndOfFrame, [] { RunPolls(WatchAt::EndOfFrame); }, -50);
    }
    ~ReactiveState() override {
        for (int hook : hooks) PlayerLoop::RemoveHook(hook);
    }
    // Every subscription ends here, while what the subscribers captured may still be used.
    void Stop() override {
        ticks.DisposeAll();
        for (auto& list : polls) {
            for (auto& p : list) p->alive = false;
            list.clear();
        }
    }

    Subject<int64_t> ticks;
    std::vector<std::shared_ptr<Poll>> polls[2];
    int hooks[2] = {};
};

ReactiveState& S() { return Detail::PartOf<ReactiveState>(ContextSlot::Reactive); }

void RunPolls(WatchAt at) {
    auto& list = S().polls[static_cast<int>(at)];
    // Polls added meanwhile start at the next frame.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<Poll> p = list[i];
        if (!p->alive) continue;
        try {
            if (!p->fn()) p->alive = false;
        } catch (...) {
            LogCallbackException("watch");
        }
    }
    std::erase_if(list, [](const std::shared_ptr<Poll>& p) { return !p->alive; });
}

}  // namespace

Observable<int64_t> EveryUpdate() {
    return Observable<int64_t>([](std::function<void(const int64_t&)> fn) {
        ENGINE_ASSERT_MAIN_THREAD("EveryUpdate subscribe");
        // Not in the frame it subscribed in, even when that frame's tick is still to come.
        const int64_t since = Time::FrameCount();
        return S().ticks.Subscribe([since, fn = std::move(fn)](const int64_t& frame) {
            if (frame > since) fn(frame);
        });
    });
}

Subscription Detail::AddFramePoll(WatchAt at, std::function<bool()> poll) {
    ENGINE_ASSERT_MAIN_THREAD("Watch");
    auto p = std::make_shared<Poll>();
    p->fn = std::move(poll);
    S().polls[static_cast<int>(at)].push_back(p);
    return Subscription(std::make_shared<PollDisposable>(p));
}

std::unique_ptr<ContextPart> Detail::MakeReactivePart() { return std::make_unique<ReactiveState>(); }

}  // namespace Engine
