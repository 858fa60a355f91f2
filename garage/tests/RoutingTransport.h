#pragma once
// The purchase fault tests' pieces: a web transport that passes every transfer on and sends the
// purchases of one kind (and only they) through a fault server when one is set, keeping "VERB
// route" of what went out and how many transfers are still on their way; the three faults as
// table cases, and how each is set up.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/WebTransport.h"
#include "testing/FaultServer.h"

namespace GarageTesting {

class RoutingTransport final : public Engine::IWebTransport {
public:
    // field: the body field that names the purchases to route ("garage_id", "car_id", ...).
    RoutingTransport(std::string base, std::shared_ptr<Engine::IWebTransport> inner, std::string field)
        : base_(std::move(base)), inner_(std::move(inner)), field_("\"" + std::move(field) + "\"") {}
    uint64_t Start(Engine::WebTransfer transfer, Done done) override {
        const std::string route =
            transfer.Url.rfind(base_, 0) == 0 ? transfer.Url.substr(base_.size()) : transfer.Url;
        routes_.push_back(std::string(Engine::WebVerbName(transfer.Verb)) + " " + route +
                          (transfer.Upload ? " " + *transfer.Upload : std::string()));
        const bool routed = transfer.Upload && transfer.Upload->find(field_) != std::string::npos;
        if (!faultBase.empty() && route == "api/purchase/" && routed) transfer.Url = faultBase + route;
        ++*inFlight_;
        return inner_->Start(std::move(transfer),
                             [inFlight = inFlight_, done = std::move(done)](Engine::WebResult r) {
                                 --*inFlight;
                                 done(std::move(r));
                             });
    }
    void Cancel(uint64_t id) override { inner_->Cancel(id); }

    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(routes_.begin(), routes_.end(),
                                              [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
    }
    int InFlight() const { return *inFlight_; }
    // Where the routed purchases go instead ("http://127.0.0.1:<port>/"); empty: to the backend.
    std::string faultBase;

private:
    std::string base_;
    std::shared_ptr<Engine::IWebTransport> inner_;
    std::string field_;
    std::vector<std::string> routes_;
    std::shared_ptr<std::atomic<int>> inFlight_ = std::make_shared<std::atomic<int>>(0);
};

enum class Fault { ServerStopped, AnswerCut, Refusal };

struct FaultCase {
    const char* name;
    Fault fault;
};

inline void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Sets the fault up for the next routed purchase; backendUrl is the backend's base URL ("http://
// host:port/"). The stopped server is met directly (the test stops it); the other faults stand
// between the game and it.
inline void ArmPurchaseFault(Fault fault, std::string backendUrl, Engine::Testing::FaultServer& faults,
                             RoutingTransport& transport) {
    using Reply = Engine::Testing::FaultServer::Reply;
    backendUrl.pop_back();
    faults.SetFallback(Reply::Forward(backendUrl));
    if (fault != Fault::ServerStopped) transport.faultBase = faults.Url("/");
    if (fault == Fault::AnswerCut) faults.Enqueue(Reply::Forward(backendUrl, true));
    if (fault == Fault::Refusal) faults.Enqueue(Reply::Answer(500, R"({"detail":"storage trouble"})"));
}

}  // namespace GarageTesting
