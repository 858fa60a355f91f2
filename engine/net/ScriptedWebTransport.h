#pragma once
// A transport for tests: every transfer is recorded and ends with a scripted reply (an answer or
// no answer), at once or after some frames or seconds, without any network. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/WebTransport.h"

namespace Engine {

class ScriptedWebTransport final : public IWebTransport {
public:
    struct Reply {
        WebResult Result;
        // Ends at the n-th update tick after the send; 0 and 1 both mean the next one.
        int32_t DelayFrames = 0;
        // ...and not before this many seconds of unscaled frame time have passed since the send.
        double DelaySeconds = 0;

        // No answer, as a failed connection, name lookup, time-out or TLS handshake reports it.
        static Reply NoAnswer(std::string error = "scripted: no answer");
        // An answer with this status (HTTP error from 400 up).
        static Reply Answer(int32_t status, std::string body = {}, std::string contentType = {});
        Reply AfterFrames(int32_t frames) const;
        Reply AfterSeconds(double seconds) const;
    };
    // Chooses the reply for a transfer the queue has none for.
    using Responder = std::function<Reply(const WebTransfer&)>;

    // Hooks into the update tick (before requests take their ends) until destroyed or until the
    // engine context ends, whichever comes first.
    ScriptedWebTransport();
    ~ScriptedWebTransport() override;
    ScriptedWebTransport(const ScriptedWebTransport&) = delete;
    ScriptedWebTransport& operator=(const ScriptedWebTransport&) = delete;

    // Queues a reply; transfers take queued replies in order.
    void Enqueue(Reply reply);
    // Replies once the queue is empty. Without one such a transfer ends as no answer.
    void SetResponder(Responder responder);

    // Every transfer received, in order, cancelled ones included.
    const std::vector<WebTransfer>& Transfers() const { return transfers_; }
    void ClearTransfers() { transfers_.clear(); }
    // Transfers started that have neither ended nor been cancelled.
    int32_t InFlight() const { return static_cast<int32_t>(pending_.size()); }
    int32_t CancelledCount() const { return cancelled_; }

    uint64_t Start(WebTransfer transfer, Done done) override;
    void Cancel(uint64_t id) override;

private:
    struct Pending {
        uint64_t id;
        Reply reply;
        Done done;
        int64_t sentFrame = 0;
        int32_t ticks = 0;
        double elapsed = 0;
    };
    void Tick();

    std::vector<Reply> queue_;
    std::size_t queueNext_ = 0;
    Responder responder_;
    std::vector<WebTransfer> transfers_;
    std::vector<Pending> pending_;
    uint64_t nextId_ = 1;
    int32_t cancelled_ = 0;
    int hook_ = 0;
    struct HookGuard;
    // False once the player loop dropped the hook.
    std::shared_ptr<bool> hookLive_;
};

}  // namespace Engine
