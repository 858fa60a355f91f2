#include "engine/reactive/Watch.h"

#include <vector>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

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

struct Streams {
    Subject<int64_t> ticks;
    std::vector<std::shared_ptr<Poll>> polls[2];
};

Streams& S() {
    static auto* s = new Streams();
    return *s;
}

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

// After the task continuations at the update tick, before the layout at the end of the frame.
struct Installer {
    Installer() {
        PlayerLoop::AddHook(LoopPhase::UpdateTick, [] {
            RunPolls(WatchAt::UpdateTick);
            S().ticks.OnNext(Time::FrameCount());
        }, 100);
        PlayerLoop::AddHook(LoopPhase::EndOfFrame, [] { RunPolls(WatchAt::EndOfFrame); }, -50);
        PlayerLoop::OnReset([] {
            S().ticks.DisposeAll();
            for (auto& list : S().polls) {
                for (auto& p : list) p->alive = false;
                list.clear();
            }
        });
    }
};
const Installer installer;

}  // namespace

Observable<int64_t> EveryUpdate() {
    return Observable<int64_t>([](std::function<void(const int64_t&)> fn) {
        // Not in the frame it subscribed in, even when that frame's tick is still to come.
        const int64_t since = Time::FrameCount();
        return S().ticks.Subscribe([since, fn = std::move(fn)](const int64_t& frame) {
            if (frame > since) fn(frame);
        });
    });
}

Subscription Detail::AddFramePoll(WatchAt at, std::function<bool()> poll) {
    auto p = std::make_shared<Poll>();
    p->fn = std::move(poll);
    S().polls[static_cast<int>(at)].push_back(p);
    return Subscription(std::make_shared<PollDisposable>(p));
}

}  // namespace Engine
