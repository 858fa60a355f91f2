#include "engine/net/WebRequest.h"

#include <fmt/format.h>

#include <atomic>
#include <cassert>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/PlayerLoop.h"
#include "engine/base/Signal.h"
#include "engine/core/Time.h"
#include "engine/net/CurlTransport.h"

namespace Engine {

struct WebRequest::State {
    enum class Phase { Ready, Sending, Done };

    WebTransfer transfer;
    std::shared_ptr<IWebTransport> transport;
    Phase phase = Phase::Ready;
    bool disposed = false;
    uint64_t transferId = 0;
    Callback onDone;
    // Ends an awaiting task when the request is disposed under it.
    std::function<void()> onAbandon;
    WebResult result;

    ~State();
};

namespace {

using State = WebRequest::State;

// Hands transfer ends from any thread to the main loop's update tick.
struct Hub {
    struct Delivery {
        uint64_t generation;
        int64_t readyFrame;
        std::function<void()> fn;
    };
    std::mutex mutex;
    std::vector<Delivery> queue;
    // An engine reset starts a new generation: ends of older transfers are dropped.
    std::atomic<uint64_t> generation{1};
    // Main thread only: the requests whose transfer is running.
    std::unordered_set<State*> sending;
    std::shared_ptr<IWebTransport> defaultTransport;
};

Hub& H() {
    static Hub* hub = new Hub();  // never destroyed: workers may still hand back ends at exit
    return *hub;
}

std::shared_ptr<IWebTransport> LibcurlTransport() {
    static const std::shared_ptr<IWebTransport> transport = std::make_shared<CurlTransport>();
    return transport;
}

void Post(uint64_t generation, int64_t readyFrame, std::function<void()> fn) {
    Hub& h = H();
    std::lock_guard lock(h.mutex);
    if (generation != h.generation.load()) return;
    h.queue.push_back({generation, readyFrame, std::move(fn)});
}

void Drain() {
    Hub& h = H();
    const int64_t frame = Time::FrameCount();
    std::vector<Hub::Delivery> ready;
    {
        std::lock_guard lock(h.mutex);
        std::vector<Hub::Delivery> later;
        for (auto& d : h.queue) (d.readyFrame <= frame ? ready : later).push_back(std::move(d));
        h.queue.swap(later);
    }
    for (auto& d : ready) {
        // A reset inside an earlier callback drops the rest.
        if (d.generation != h.generation.load()) break;
        try {
            d.fn();
        } catch (...) {
            LogCallbackException("web request callback");
        }
    }
}

void ResetNet() {
    Hub& h = H();
    std::vector<State*> sending(h.sending.begin(), h.sending.end());
    h.sending.clear();
    {
        std::lock_guard lock(h.mutex);
        h.generation++;
        h.queue.clear();
    }
    for (State* s : sending) {
        if (s->transport) s->transport->Cancel(s->transferId);
        s->disposed = true;
        s->onDone = {};
        s->onAbandon = {};
    }
    h.defaultTransport.reset();
}

void EnsureInstalled() {
    static std::once_flag once;
    std::call_once(once, [] {
        PlayerLoop::AddHook(LoopPhase::UpdateTick, &Drain);
        PlayerLoop::OnReset(&ResetNet);
    });
}

void Complete(const std::weak_ptr<State>& weak, WebResult result) {
    std::shared_ptr<State> s = weak.lock();
    if (!s || s->phase != State::Phase::Sending || s->disposed) return;
    s->phase = State::Phase::Done;
    s->result = std::move(result);
    H().sending.erase(s.get());
    s->onAbandon = {};
    WebRequest::Callback onDone = std::move(s->onDone);
    s->onDone = {};
    if (onDone) onDone(s->result);
}

bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::shared_ptr<State> DisposedState() {
    auto s = std::make_shared<State>();
    s->disposed = true;
    return s;
}

}  // namespace

WebRequest::State::~State() {
    H().sending.erase(this);
}

std::shared_ptr<IWebTransport> DefaultWebTransport() {
    EnsureInstalled();
    Hub& h = H();
    return h.defaultTransport ? h.defaultTransport : LibcurlTransport();
}

void SetDefaultWebTransport(std::shared_ptr<IWebTransport> transport) {
    EnsureInstalled();
    H().defaultTransport = std::move(transport);
}

WebRequest::WebRequest(WebVerb verb, std::string url, std::shared_ptr<IWebTransport> transport)
    : state_(std::make_shared<State>()) {
    state_->transfer.Verb = verb;
    state_->transfer.Url = std::move(url);
    state_->transport = std::move(transport);
}

WebRequest::~WebRequest() {
    Dispose();
}

WebRequest::WebRequest(WebRequest&& other) noexcept : state_(std::move(other.state_)) {
    other.state_ = nullptr;
}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        other.state_ = nullptr;
    }
    return *this;
}

namespace {
bool Configurable(const std::shared_ptr<State>& s, const char* what) {
    if (s && s->phase == State::Phase::Ready && !s->disposed) return true;
    Log::Warning(fmt::format("[Net] {} of a request that was already sent or disposed was ignored", what));
    return false;
}
}  // namespace

void WebRequest::SetUploadBytes(std::string bytes) {
    assert(IsMainThread());
    if (Configurable(state_, "the upload")) state_->transfer.Upload = std::move(bytes);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    assert(IsMainThread());
    if (!Configurable(state_, "a header")) return;
    bool nameOk = !name.empty();
    for (char c : name) nameOk = nameOk && IsTokenChar(c);
    if (!nameOk) {
        Log::Error("[Net] a request header with an invalid name was refused");
        return;
    }
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        Log::Error(fmt::format(
            "[Net] the value of request header '{}' holds a line break or NUL and was refused", name));
        return;
    }
    for (auto& h : state_->transfer.Headers)
        if (EqualsNoCase(h.Name, name)) {
            h.Value = std::string(value);
            return;
        }
    state_->transfer.Headers.push_back({std::string(name), std::string(value)});
}

void WebRequest::SetTimeout(int32_t seconds) {
    assert(IsMainThread());
    if (Configurable(state_, "the time-out")) state_->transfer.TimeoutSeconds = seconds > 0 ? seconds : 0;
}

WebVerb WebRequest::Verb() const {
    return state_ ? state_->transfer.Verb : WebVerb::Get;
}

const std::string& WebRequest::Url() const {
    static const std::string empty;
    return state_ ? state_->transfer.Url : empty;
}

const WebHeaders& WebRequest::RequestHeaders() const {
    static const WebHeaders empty;
    return state_ ? state_->transfer.Headers : empty;
}

int32_t WebRequest::Timeout() const {
    return state_ ? state_->transfer.TimeoutSeconds : 0;
}

void WebRequest::Send(Callback onDone) {
    assert(IsMainThread());
    EnsureInstalled();
    Hub& h = H();
    const uint64_t generation = h.generation.load();
    const int64_t readyFrame = Time::FrameCount() + 1;
    if (!state_) state_ = DisposedState();
    if (state_->phase != State::Phase::Ready || state_->disposed) {
        const char* why =
            state_->phase != State::Phase::Ready ? "a request is sent only once" : "the request was disposed";
        Log::Error(fmt::format("[Net] Send refused: {}", why));
        Post(generation, readyFrame, [onDone = std::move(onDone), why] {
            if (onDone) onDone(WebResult::NoAnswerResult(why));
        });
        return;
    }
    state_->phase = State::Phase::Sending;
    state_->onDone = std::move(onDone);
    std::weak_ptr<State> weak = state_;
    if (std::string problem = WebUrlProblem(state_->transfer.Url); !problem.empty()) {
        Log::Warning(fmt::format("[Net] {}", problem));
        Post(generation, readyFrame, [weak, problem] { Complete(weak, WebResult::NoAnswerResult(problem)); });
        return;
    }
    if (!state_->transport) state_->transport = DefaultWebTransport();
    h.sending.insert(state_.get());
    state_->transferId =
        state_->transport->Start(state_->transfer, [weak, generation, readyFrame](WebResult result) {
            Post(generation, readyFrame,
                 [weak, result = std::move(result)]() mutable { Complete(weak, std::move(result)); });
        });
}

Task<WebResult> WebRequest::Send() {
    TaskCompletionSource<WebResult> source;
    if (state_ && state_->phase == State::Phase::Ready && !state_->disposed)
        state_->onAbandon = [source]() mutable { source.SetCanceled(); };
    Send([source](const WebResult& result) mutable { source.SetResult(result); });
    return source.GetTask();
}

bool WebRequest::IsSent() const {
    return state_ && state_->phase != State::Phase::Ready;
}

bool WebRequest::IsDone() const {
    return state_ && state_->phase == State::Phase::Done;
}

const WebResult& WebRequest::Result() const {
    static const WebResult none;
    return state_ ? state_->result : none;
}

void WebRequest::Dispose() {
    if (!state_) return;
    assert(IsMainThread());
    State& s = *state_;
    if (s.phase == State::Phase::Sending && !s.disposed) {
        H().sending.erase(&s);
        if (s.transport && s.transferId != 0) s.transport->Cancel(s.transferId);
        if (s.onAbandon) Post(H().generation.load(), Time::FrameCount() + 1, std::move(s.onAbandon));
    }
    s.onAbandon = {};
    s.onDone = {};
    s.disposed = true;
}

bool WebRequest::IsDisposed() const {
    return !state_ || state_->disposed;
}

}  // namespace Engine
