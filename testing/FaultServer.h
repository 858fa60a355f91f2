#pragma once
// A loopback HTTP server (cpp-httplib on 127.0.0.1, a free port) that answers each request with
// the next scripted reply: an answer with exact bytes, a cut connection, a held answer (for
// client time-outs), or the request passed on to another server (a flaky proxy in front of the
// real backend). Every request is recorded. Replies are sent byte for byte: the server never
// compresses on its own, so a gzip body is there only when a reply says so.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine::Testing {

class FaultServer {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    struct Reply {
        std::int32_t Status = 200;
        std::string Body;
        std::string ContentType = "application/json";
        Headers ExtraHeaders;
        // Sends the head, then closes the connection before any body byte: the client gets no
        // whole answer (a network failure).
        bool Cut = false;
        // Answers only after this many seconds; a client whose time-out is shorter gets none.
        double HoldSeconds = 0;
        // A base URL ("http://127.0.0.1:8080"): the request is passed on there (method, path,
        // query, headers, body) and that server's answer is sent back, or cut when Cut is set,
        // after the upstream has acted on it.
        std::string ForwardTo;

        static Reply Answer(std::int32_t status, std::string body = {}, std::string contentType = "application/json");
        // The text gzip-compressed, with "Content-Encoding: gzip".
        static Reply Gzip(std::int32_t status, std::string_view text);
        // Exactly these bytes as the body, with "Content-Encoding: gzip" (corrupt streams).
        static Reply RawGzip(std::int32_t status, std::string bytes);
        static Reply CutConnection();
        static Reply Hold(double seconds, std::int32_t status = 200, std::string body = {});
        static Reply Forward(std::string upstream, bool cutAnswer = false);
        Reply WithHeader(std::string name, std::string value) const;
    };

    // One request as the server read it. Header names as sent (their order is not kept).
    struct Received {
        std::string Method;
        std::string Path;
        std::string Query;
        std::string Body;
        Headers RequestHeaders;
        // The value of a header (any case), or "" when it was not sent.
        std::string Header(std::string_view name) const;
        bool HasHeader(std::string_view name) const;
    };

    // Bound and serving when it returns; throws std::runtime_error when it cannot bind.
    FaultServer();
    // Stops serving; held answers are let go at once.
    ~FaultServer();
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // Replies are used in the order queued, one per request. Any thread.
    void Enqueue(Reply reply);
    void Enqueue(std::int32_t times, const Reply& reply);
    // The reply once the queue is empty; by default a 404 with an empty body.
    void SetFallback(Reply reply);

    std::vector<Received> Requests() const;
    std::int32_t RequestCount() const;

    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path = "/") const;
    int Port() const;

    // Stops listening: connections to the port are refused until Start. Idempotent.
    void Stop();
    // Listens again on the same port. Throws std::runtime_error when the port is taken.
    void Start();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Testing
