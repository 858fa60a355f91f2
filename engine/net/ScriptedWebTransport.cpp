#include "engine/net/ScriptedWebTransport.h"

#include <algorithm>

#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"

namespace Engine {
namespace {
// Before the hook that hands ends to the requests (priority 0), so a due reply lands this tick.
constexpr int kTickPriority = -1000;
}  // namespace

ScriptedWebTransport::Reply ScriptedWebTransport::Reply::NoAnswer(std::string error) {
    return Reply{WebResult::NoAnswerResult(std::move(error))};
}

ScriptedWebTransport::Reply ScriptedWebTransport::Reply::Answer(int32_t status, std::string body,
                                                                std::string contentType) {
    return Reply{WebResult::Answer(status, std::move(body), std::move(contentType))};
}

ScriptedWebTransport::Reply ScriptedWebTransport::Reply::AfterFrames(int32_t frames) const {
    Reply r = *this;
    r.DelayFrames = frames;
    return r;
}

ScriptedWebTransport::Reply ScriptedWebTransport::Reply::AfterSeconds(double seconds) const {
    Reply r = *this;
    r.DelaySeconds = seconds;
    return r;
}

// Lives inside the hook: the player loop drops it with the hook, also when its context ends
// first, so the transport never removes a hook of a later context that reuses the handle.
struct ScriptedWebTransport::HookGuard {
    explicit HookGuard(std::shared_ptr<bool> live) : live(std::move(live)) {}
    ~HookGuard() { *live = false; }
    std::shared_ptr<bool> live;
};

ScriptedWebTransport::ScriptedWebTransport() : hookLive_(std::make_shared<bool>(true)) {
    auto guard = std::make_shared<HookGuard>(hookLive_);
    hook_ = PlayerLoop::AddHook(
        LoopPhase::UpdateTick, [this, guard] { Tick(); }, kTickPriority);
}

ScriptedWebTransport::~ScriptedWebTransport() {
    if (*hookLive_) PlayerLoop::RemoveHook(hook_);
}

void ScriptedWebTransport::Enqueue(Reply reply) {
    queue_.push_back(std::move(reply));
}

void ScriptedWebTransport::SetResponder(Responder responder) {
    responder_ = std::move(responder);
}

uint64_t ScriptedWebTransport::Start(WebTransfer transfer, Done done) {
    const uint64_t id = nextId_++;
    Reply reply;
    if (queueNext_ < queue_.size()) {
        reply = std::move(queue_[queueNext_++]);
    } else if (responder_) {
        reply = responder_(transfer);
    } else {
        reply = Reply::NoAnswer("scripted: no reply was scripted for this transfer");
    }
    transfers_.push_back(std::move(transfer));
    if (reply.DelayFrames <= 1 && reply.DelaySeconds <= 0) {
        done(std::move(reply.Result));
        return id;
    }
    pending_.push_back({id, std::move(reply), std::move(done), Time::FrameCount()});
    return id;
}

void ScriptedWebTransport::Cancel(uint64_t id) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.id == id; });
    if (it == pending_.end()) return;
    pending_.erase(it);
    ++cancelled_;
}

void ScriptedWebTransport::Tick() {
    const double dt = Time::UnscaledDeltaTime();
    const int64_t frame = Time::FrameCount();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // The frame of the send does not count: its delta was spent before the send.
        if (it->sentFrame >= frame) {
            ++it;
            continue;
        }
        it->ticks++;
        it->elapsed += dt;
        if (it->ticks >= it->reply.DelayFrames && it->elapsed + 1e-9 >= it->reply.DelaySeconds) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.done(std::move(p.reply.Result));
}

}  // namespace Engine
