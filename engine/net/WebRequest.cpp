/*
 * Carries one web request from set-up to a single result callback on the main loop. WebRequest
 * holds a shared State; Send marks it Sending, lists it in the context's NetState and starts the
 * transport, whose completion just posts to the Inbox under its mutex. Drain, hooked into the
 * update tick, runs the posts that are due, and Complete stores the result and calls the callback.
 * Dispose and NetState::Stop cut that path by marking the State disposed, so a late post changes
 * nothing. Set-up has to come before Send, since later changes are ignored.
 */
#include "engine/net/WebRequest.h"

#include <fmt/format.h>

#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/base/ContextPart.h"
#include "engine/base/Log.h"
#include "engine/base/Signal.h"
#include "engine/core/PlayerLoop.h"
#include "engine/core/Time.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/NetPart.h"

namespace Engine {

// Lives on the heap so its address survives a move of the WebRequest: NetState::sending holds raw
// pointers to it and completions hold weak ones.
struct WebRequest::State {
    // Moves forward only. Disposal is a separate flag because it can happen in any phase, so a
    // request disposed in flight stays Sending and still reads as sent but not done.
    enum class Phase { Ready, Sending, Done };

    WebTransfer transfer;
    std::shared_ptr<IWebTransport> transport;
    Phase phase = Phase::Ready;
    bool disposed = false;
    // Stays 0 until Start returns, and for a URL that was refused; 0 means there is nothing to
    // cancel.
    uint64_t transferId = 0;
    Callback onDone;
    // Ends an awaiting task when the request is disposed under it.
    std::function<void()> onAbandon;
    WebResult result;

    ~State();
};

namespace {

using State = WebRequest::State;

// Where transfer ends wait for the main loop's update tick. Every transfer's completion holds
// it, so an end that a transport hands back after its context ended lands in a closed inbox
// and is dropped, never in a later context.
struct Inbox {
    struct Delivery {
        // The first frame in which fn may run.
        int64_t readyFrame;
        std::function<void()> fn;
    };
    // Guards queue and closed, as completions may post from a transport's thread.
    std::mutex mutex;
    std::vector<Delivery> queue;
    bool closed = false;
};

// Callable from any thread. Once the inbox is closed, fn is destroyed without being run.
void Post(Inbox& inbox, int64_t readyFrame, std::function<void()> fn) {
    std::lock_guard lock(inbox.mutex);
    if (inbox.closed) return;
    inbox.queue.push_back({readyFrame, std::move(fn)});
}

void Drain();

struct NetState final : ContextPart {
    NetState() { hook = PlayerLoop::AddHook(LoopPhase::UpdateTick, &Drain); }
    ~NetState() override { PlayerLoop::RemoveHook(hook); }

    // Ends every transfer in flight while the other parts still work: no end of this context is
    // delivered after it, and the libcurl worker is joined.
    void Stop() override {
        // Deliveries are swapped out and destroyed after the lock is released: destroying a
        // captured callback can dispose another request, whose Post would lock the same mutex
        // again and deadlock.
        std::vector<Inbox::Delivery> dropped;
        {
            std::lock_guard lock(inbox->mutex);
            inbox->closed = true;
            dropped.swap(inbox->queue);
        }
        dropped.clear();
        // One at a time: dropping a callback may destroy other requests, which leave the set.
        while (!sending.empty()) {
            State* s = *sending.begin();
            sending.erase(sending.begin());
            // The state is emptied and marked disposed before Cancel and before the callbacks die,
            // so code run by either finds a finished request and does not cancel it twice.
            std::shared_ptr<IWebTransport> transport = std::move(s->transport);
            const uint64_t id = s->transferId;
            WebRequest::Callback onDone = std::move(s->onDone);
            std::function<void()> onAbandon = std::move(s->onAbandon);
            s->onDone = {};
            s->onAbandon = {};
            s->disposed = true;
            if (transport && id != 0) transport->Cancel(id);
            // s may die with onDone and onAbandon here.
        }
        if (libcurl) libcurl->Shutdown();
        libcurl.reset();
        defaultTransport.reset();
    }

    std::shared_ptr<Inbox> inbox = std::make_shared<Inbox>();
    // The requests sent and not yet ended or disposed.
    std::unordered_set<State*> sending;
    // Set by SetDefaultWebTransport; the libcurl transport when empty.
    std::shared_ptr<IWebTransport> defaultTransport;
    // Made on first use.
    std::shared_ptr<CurlTransport> libcurl;
    int hook = 0;
};

NetState& N() { return Detail::PartOf<NetState>(ContextSlot::Net); }
// For code that may run after the context has ended, such as State's destructor.
NetState* NOrNull() { return static_cast<NetState*>(Detail::PartOrNull(ContextSlot::Net)); }

void Drain() {
    Inbox* inbox = N().inbox.get();
    const int64_t frame = Time::FrameCount();
    std::vector<Inbox::Delivery> ready;
    {
        // The lock covers only the sorting. Callbacks run after it is released, so they can send
        // or dispose requests, which post to this inbox. Both lists keep the order of arrival.
        std::lock_guard lock(inbox->mutex);
        std::vector<Inbox::Delivery> later;
        for (auto& d : inbox->queue) (d.readyFrame <= frame ? ready : later).push_back(std::move(d));
        inbox->queue.swap(later);
    }
    for (auto& d : ready) {
        // Caught for each delivery, so one throwing callback does not lose the others already
        // taken from the queue.
        try {
            d.fn();
        } catch (...) {
            LogCallbackException("web request callback");
        }
    }
}

// Runs from Drain. The locked pointer keeps the state, and the result passed by reference, alive
// even if the callback destroys its own request. An expired, disposed or already ended state is
// left alone.
void Complete(const std::weak_ptr<State>& weak, WebResult result) {
    std::shared_ptr<State> s = weak.lock();
    if (!s || s->phase != State::Phase::Sending || s->disposed) return;
    s->phase = State::Phase::Done;
    s->result = std::move(result);
    N().sending.erase(s.get());
    s->onAbandon = {};
    // Moved to a local first: a callback that disposes its request clears s->onDone, which would
    // otherwise destroy the function while it runs.
    WebRequest::Callback onDone = std::move(s->onDone);
    s->onDone = {};
    if (onDone) onDone(s->result);
}

// The characters of an HTTP token: "X-Id" passes, while "X Id" and "X:Id" fail on the space and
// the colon.
bool IsTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Folds ASCII letters only, so the outcome does not depend on the locale.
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

// Stands in for the state of a moved-from request, so Send can refuse it by the same path as a
// disposed one.
std::shared_ptr<State> DisposedState() {
    auto s = std::make_shared<State>();
    s->disposed = true;
    return s;
}

}  // namespace

// The set holds raw pointers, so a state has to leave it before its memory is freed.
WebRequest::State::~State() {
    // A request may outlive its context; its transfer was ended with it.
    if (NetState* n = NOrNull()) n->sending.erase(this);
}

std::shared_ptr<IWebTransport> DefaultWebTransport() {
    ENGINE_ASSERT_MAIN_THREAD("DefaultWebTransport");
    NetState& n = N();
    if (n.defaultTransport) return n.defaultTransport;
    // Kept apart from defaultTransport, so setting the default back to null returns to this same
    // instance.
    if (!n.libcurl) n.libcurl = std::make_shared<CurlTransport>();
    return n.libcurl;
}

void SetDefaultWebTransport(std::shared_ptr<IWebTransport> transport) {
    ENGINE_ASSERT_MAIN_THREAD("SetDefaultWebTransport");
    N().defaultTransport = std::move(transport);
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
    // Without this check, assigning a request to itself would cancel its own transfer.
    if (this != &other) {
        Dispose();
        state_ = std::move(other.state_);
        other.state_ = nullptr;
    }
    return *this;
}

namespace {
// Changes are taken in the Ready phase alone, because Start is handed the transfer during Send and
// a later edit would not reach it.
bool Configurable(const std::shared_ptr<State>& s, const char* what) {
    if (s && s->phase == State::Phase::Ready && !s->disposed) return true;
    Log::Warning(fmt::format("[Net] {} of a request that was already sent or disposed was ignored", what));
    return false;
}
}  // namespace

void WebRequest::SetUploadBytes(std::string bytes) {
    ENGINE_ASSERT_MAIN_THREAD("WebRequest::SetUploadBytes");
    if (Configurable(state_, "the upload")) state_->transfer.Upload = std::move(bytes);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    ENGINE_ASSERT_MAIN_THREAD("WebRequest::SetRequestHeader");
    if (!Configurable(state_, "a header")) return;
    bool nameOk = !name.empty();
    for (char c : name) nameOk = nameOk && IsTokenChar(c);
    if (!nameOk) {
        Log::Error("[Net] a request header with an invalid name was refused");
        return;
    }
    // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
    // A CR or LF would end the header line early on the wire.
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        Log::Error(fmt::format(
            "[Net] the value of request header '{}' holds a line break or NUL and was refused", name));
        return;
    }
    for (auto& h : state_->transfer.Headers)
        if (EqualsNoCase(h.Name, name)) {
            // The name keeps its first spelling: setting "content-type" after "Content-Type"
            // changes the value alone.
            h.Value = std::string(value);
            return;
        }
    state_->transfer.Headers.push_back({std::string(name), std::string(value)});
}

void WebRequest::SetTimeout(int32_t seconds) {
    ENGINE_ASSERT_MAIN_THREAD("WebRequest::SetTimeout");
    if (Configurable(state_, "the time-out")) state_->transfer.TimeoutSeconds = seconds > 0 ? seconds : 0;
}

WebVerb WebRequest::Verb() const {
    return state_ ? state_->transfer.Verb : WebVerb::Get;
}

const std::string& WebRequest::Url() const {
    static const std::string empty;
    // The static empty string keeps the returned reference valid for a moved-from request.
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
    ENGINE_ASSERT_MAIN_THREAD("WebRequest::Send");
    NetState& n = N();
    std::shared_ptr<Inbox> inbox = n.inbox;
    // Fixed at the send, not at the end. Sent in frame 100, a transfer that ends at once waits for
    // frame 101, while one that ends in frame 140 goes out at the next Drain, as 101 <= 140.
    const int64_t readyFrame = Time::FrameCount() + 1;
    if (!state_) state_ = DisposedState();
    if (state_->phase != State::Phase::Ready || state_->disposed) {
        const char* why =
            state_->phase != State::Phase::Ready ? "a request is sent only once" : "the request was disposed";
        Log::Error(fmt::format("[Net] Send refused: {}", why));
        // The refusal answers this callback alone and leaves the state untouched, so a transfer
        // already in flight and its result are not disturbed. The pointer why can be captured
        // because it points to a string literal.
        Post(*inbox, readyFrame, [onDone = std::move(onDone), why] {
            if (onDone) onDone(WebResult::NoAnswerResult(why));
        });
        return;
    }
    state_->phase = State::Phase::Sending;
    state_->onDone = std::move(onDone);
    // Every request in this phase is known, so the end of the context can dispose it.
    n.sending.insert(state_.get());
    // Weak, so a pending completion does not keep a dropped request alive or form a cycle through
    // the transport that the state owns.
    std::weak_ptr<State> weak = state_;
    if (std::string problem = WebUrlProblem(state_->transfer.Url); !problem.empty()) {
        Log::Warning(fmt::format("[Net] {}", problem));
        // Goes through Complete like a real end, so the request becomes done and Result holds the
        // error.
        Post(*inbox, readyFrame, [weak, problem] { Complete(weak, WebResult::NoAnswerResult(problem)); });
        return;
    }
    // Resolved here rather than in the constructor, so a default set in between counts. The state
    // keeps it, so Cancel reaches the transport that issued the id even if the default changes
    // later.
    if (!state_->transport) state_->transport = DefaultWebTransport();
    state_->transferId =
        state_->transport->Start(state_->transfer, [weak, inbox, readyFrame](WebResult result) {
            // A transport may call this inside Start: it only queues, so the callback still waits
            // for a later tick.
            Post(*inbox, readyFrame,
                 [weak, result = std::move(result)]() mutable { Complete(weak, std::move(result)); });
        });
}

Task<WebResult> WebRequest::Send() {
    TaskCompletionSource<WebResult> source;
    // Set only when Send will accept the request; a refused second Send would otherwise replace
    // the hook of the task already waiting. Complete clears this hook before it sets the result,
    // and Dispose clears onDone after posting the hook, so just one of them ends the task.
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
    ENGINE_ASSERT_MAIN_THREAD("WebRequest::Dispose");
    State& s = *state_;
    // Only a request of the live context is still sending: the end of a context disposes its own.
    if (s.phase == State::Phase::Sending && !s.disposed) {
        NetState& n = N();
        n.sending.erase(&s);
        if (s.transport && s.transferId != 0) s.transport->Cancel(s.transferId);
        // Posted rather than called, so the awaiting code resumes from Drain and not inside
        // Dispose or a destructor.
        if (s.onAbandon) Post(*n.inbox, Time::FrameCount() + 1, std::move(s.onAbandon));
    }
    s.onAbandon = {};
    s.onDone = {};
    // The state itself is kept, so the URL, the headers and a result already delivered stay
    // readable.
    s.disposed = true;
}

bool WebRequest::IsDisposed() const {
    return !state_ || state_->disposed;
}

namespace Detail {
std::unique_ptr<ContextPart> MakeNetPart() { return std::make_unique<NetState>(); }
}  // namespace Detail

}  // namespace Engine
