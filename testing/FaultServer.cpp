/*
 * Runs an HTTP server on a background thread and answers requests from a script that can change
 * meanwhile. A request is recorded, takes the front reply of the queue or the fallback, is passed
 * upstream if the reply says so, waits out any hold, and is then written or cut. One mutex guards
 * the script, the record and the stop flag, and is not held while a reply is forwarded or written.
 * The port number, queue and record survive a stop.
 */
#include "testing/FaultServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "engine/compression/Compression.h"

namespace Engine::Testing {

namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Headers the server writes itself, or that describe the connection rather than the request.
bool IsHopHeader(std::string_view name) {
    // cpp-httplib puts the REMOTE_ and LOCAL_ entries among the request headers itself; the client
    // did not send them. A copied Host or Content-Length could contradict what the forwarding
    // client writes for its own connection.
    for (const char* hop : {"Host", "Content-Length", "Connection", "Keep-Alive", "Transfer-Encoding",
                            "REMOTE_ADDR", "REMOTE_PORT", "LOCAL_ADDR", "LOCAL_PORT"})
        if (SameName(name, hop)) return true;
    return false;
}

}  // namespace

FaultServer::Reply FaultServer::Reply::Answer(std::int32_t status, std::string body, std::string contentType) {
    Reply r;
    r.Status = status;
    r.Body = std::move(body);
    r.ContentType = std::move(contentType);
    return r;
}

FaultServer::Reply FaultServer::Reply::Gzip(std::int32_t status, std::string_view text) {
    const auto packed = Compression::GzipDeflate(Compression::AsBytes(text));
    return RawGzip(status, Compression::ToString(packed));
}

FaultServer::Reply FaultServer::Reply::RawGzip(std::int32_t status, std::string bytes) {
    Reply r = Answer(status, std::move(bytes));
    r.ExtraHeaders.emplace_back("Content-Encoding", "gzip");
    return r;
}

FaultServer::Reply FaultServer::Reply::CutConnection() {
    Reply r;
    r.Cut = true;
    // These 16 bytes set the Content-Length the client is promised; Handle then cuts before
    // sending one of them.
    r.Body = "{\"never\":\"sent\"}";
    return r;
}

FaultServer::Reply FaultServer::Reply::Hold(double seconds, std::int32_t status, std::string body) {
    Reply r = Answer(status, std::move(body));
    r.HoldSeconds = seconds;
    return r;
}

FaultServer::Reply FaultServer::Reply::Forward(std::string upstream, bool cutAnswer) {
    Reply r;
    r.ForwardTo = std::move(upstream);
    r.Cut = cutAnswer;
    return r;
}

FaultServer::Reply FaultServer::Reply::WithHeader(std::string name, std::string value) const {
    Reply r = *this;
    r.ExtraHeaders.emplace_back(std::move(name), std::move(value));
    return r;
}

std::string FaultServer::Received::Header(std::string_view name) const {
    for (const auto& [n, v] : RequestHeaders)
        if (SameName(n, name)) return v;
    return {};
}

bool FaultServer::Received::HasHeader(std::string_view name) const {
    for (const auto& [n, v] : RequestHeaders)
        if (SameName(n, name)) return true;
    return false;
}

// http and thread are set by Listen and released by Halt without the lock, so Start and Stop must
// not overlap. The fields below the mutex are shared with the handler threads.
struct FaultServer::Impl {
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    int port = 0;

    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::deque<Reply> queue;
    Reply fallback = Reply::Answer(404);
    std::vector<Received> received;

    // Recording the request and choosing its reply happen under one lock, so the n-th recorded
    // request got the n-th queued reply as long as the queue did not run dry.
    Reply Next(const httplib::Request& req) {
        Received r;
        r.Method = req.method;
        r.Path = req.path;
        // httplib splits the query off path, so it is cut from the raw target, still
        // percent-encoded: "/a?b=1" gives "b=1".
        const auto q = req.target.find('?');
        if (q != std::string::npos) r.Query = req.target.substr(q + 1);
        r.Body = req.body;
        for (const auto& [name, value] : req.headers)
            if (!IsHopHeader(name)) r.RequestHeaders.emplace_back(name, value);
        std::lock_guard lock(mutex);
        received.push_back(std::move(r));
        if (queue.empty()) return fallback;
        Reply next = std::move(queue.front());
        queue.pop_front();
        return next;
    }

    // Sleeps, but wakes when the server stops.
    void HoldFor(double seconds) {
        std::unique_lock lock(mutex);
        // The predicate is checked before the wait too, so a hold that begins after the stop flag
        // is set returns at once.
        wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping; });
    }

    static Reply Forwarded(const httplib::Request& req, const Reply& how) {
        httplib::Client client(how.ForwardTo);
        client.set_tcp_nodelay(true);
        // The bytes go back as the upstream sent them, gzip included.
        client.set_decompress(false);
        client.set_connection_timeout(5, 0);
        client.set_read_timeout(10, 0);
        httplib::Request out;
        out.method = req.method;
        out.path = req.target;
        out.body = req.body;
        for (const auto& [name, value] : req.headers)
            if (!IsHopHeader(name)) out.headers.emplace(name, value);
        Reply reply;
        reply.Cut = how.Cut;
        const auto result = client.send(out);
        if (!result) {
            // A new reply replaces the old one, so Cut is off and the client sees a 599 with text:
            // a dead or slow upstream can be told apart from a scripted cut.
            reply = Reply::Answer(599, "the upstream did not answer", "text/plain");
            return reply;
        }
        reply.Status = result->status;
        reply.Body = result->body;
        reply.ContentType = result->get_header_value("Content-Type");
        // Content-Type has gone into its own field; copied here as well, it would be sent twice.
        for (const auto& [name, value] : result->headers)
            if (!IsHopHeader(name) && !SameName(name, "Content-Type")) reply.ExtraHeaders.emplace_back(name, value);
        return reply;
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Reply reply = Next(req);
        if (!reply.ForwardTo.empty()) reply = Forwarded(req, reply);
        if (reply.HoldSeconds > 0) HoldFor(reply.HoldSeconds);
        res.status = reply.Status;
        for (const auto& [name, value] : reply.ExtraHeaders) res.set_header(name, value);
        // A sized content provider is written byte for byte: cpp-httplib compresses only whole
        // bodies and chunked providers. Returning false cuts the connection after the head.
        if (reply.Body.empty() && !reply.Cut) {
            if (!reply.ContentType.empty()) res.set_header("Content-Type", reply.ContentType);
            return;
        }
        auto body = std::make_shared<std::string>(std::move(reply.Body));
        const bool cut = reply.Cut;
        // A cut needs a promised byte that does not arrive. An empty body would promise 0 and look
        // complete, so it promises 1.
        const std::size_t length = cut && body->empty() ? 1 : body->size();
        // The provider runs after Handle has returned, so it shares ownership of the body.
        res.set_content_provider(length, reply.ContentType,
                                 [body, cut](std::size_t offset, std::size_t size, httplib::DataSink& sink) {
                                     if (cut) return false;
                                     return sink.write(body->data() + offset, size);
                                 });
    }

    void Listen(int wantedPort) {
        http = std::make_unique<httplib::Server>();
        http->set_tcp_nodelay(true);
        // One request per connection: stopping never waits for idle keep-alive connections, and
        // a cut connection is never one a client wants to reuse.
        http->set_keep_alive_max_count(1);
        auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
        for (const char* pattern : {"/.*"}) {
            http->Get(pattern, handler);
            http->Post(pattern, handler);
            http->Put(pattern, handler);
            http->Patch(pattern, handler);
            http->Delete(pattern, handler);
        }
        if (wantedPort == 0) {
            port = http->bind_to_any_port("127.0.0.1");
            if (port <= 0) throw std::runtime_error("the fault server could not bind");
        } else if (!http->bind_to_port("127.0.0.1", wantedPort)) {
            throw std::runtime_error("the fault server could not bind its port again");
        }
        {
            std::lock_guard lock(mutex);
            // Halt left the flag set; uncleared, held replies would go out at once after a
            // restart.
            stopping = false;
        }
        // The wait below matters to Halt: stop() acts on a running server, so stopping before the
        // thread has got that far could leave the join waiting.
        thread = std::thread([this] { http->listen_after_bind(); });
        while (!http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // The order matters: the flag is set under the lock so a handler about to wait cannot miss it,
    // and held handlers are woken before the join, which would otherwise last as long as their
    // hold.
    void Halt() {
        if (!thread.joinable()) return;
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        http->stop();
        thread.join();
        http.reset();
    }
};

FaultServer::FaultServer() : impl_(std::make_unique<Impl>()) {
    impl_->Listen(0);
}

FaultServer::~FaultServer() {
    impl_->Halt();
}

void FaultServer::Enqueue(Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->queue.push_back(std::move(reply));
}

// Locks once per copy, so replies from another thread may land in between; a count of 0 or less
// queues nothing.
void FaultServer::Enqueue(std::int32_t times, const Reply& reply) {
    for (std::int32_t i = 0; i < times; ++i) Enqueue(reply);
}

void FaultServer::SetFallback(Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(reply);
}

std::vector<FaultServer::Received> FaultServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received;
}

std::int32_t FaultServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return static_cast<std::int32_t>(impl_->received.size());
}

std::string FaultServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

int FaultServer::Port() const {
    return impl_->port;
}

void FaultServer::Stop() {
    impl_->Halt();
}

void FaultServer::Start() {
    if (impl_->thread.joinable()) return;
    // The port picked at construction is still stored, so addresses handed out by Url stay valid
    // across a stop.
    impl_->Listen(impl_->port);
}

}  // namespace Engine::Testing
