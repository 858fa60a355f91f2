#pragma once
// Loopback servers and helpers for the net tests:
//  - StepUntilDone: steps the engine in real time until a request ends (SteppedLoop::StepUntil)
//  - LoopbackServer: a cpp-httplib server (plain or TLS) on 127.0.0.1 with a free port
//  - RawServer: a bare socket server that keeps the exact request bytes and answers as told
//  - TestCertificate: a self-signed certificate for "localhost", made fresh per run
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/WebRequest.h"
#include "testing/SteppedLoop.h"

namespace Engine::NetTest {

// Steps frames with a short sleep between them until the request is done or wallSeconds pass.
bool StepUntilDone(Testing::SteppedLoop& loop, const WebRequest& request, double wallSeconds = 10);

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort();

struct TestCertificate {
    std::string CertificatePem;
    std::string PrivateKeyPem;
    // Self-signed, valid now, for the DNS name "localhost" only.
    static TestCertificate MakeForLocalhost();
};

class LoopbackServer {
public:
    // A plain HTTP server.
    LoopbackServer();
    // An HTTPS server presenting the certificate.
    explicit LoopbackServer(const TestCertificate& certificate);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;

    // Register routes first, then Start.
    httplib::Server& Http() { return *server_; }
    void Start();
    // "http://127.0.0.1:port" + path, or "https://localhost:port" + path for TLS.
    std::string Url(const std::string& path) const;
    int Port() const { return port_; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    bool tls_ = false;
};

// Accepts connections one at a time; each request is read whole (head and Content-Length body)
// and kept byte for byte, then answered with the canned response and closed. With Hold set it
// answers nothing and waits for the client to close.
class RawServer {
public:
    RawServer();
    ~RawServer();
    RawServer(const RawServer&) = delete;

    void SetResponse(std::string response);
    void SetHold(bool hold) { hold_ = hold; }
    std::string Url(const std::string& path) const;
    std::vector<std::string> Requests() const;
    // True once a held connection was closed by the client.
    bool SawClientClose() const { return clientClosed_; }
    bool SawRequest() const;

private:
    void Run();
    int listenFd_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> hold_{false};
    std::atomic<bool> clientClosed_{false};
    mutable std::mutex mutex_;
    std::string response_;
    std::vector<std::string> requests_;
};

// The header names of a raw request, in the order sent.
std::vector<std::string> HeaderNames(const std::string& rawRequest);
// The bytes after the head of a raw request.
std::string BodyOf(const std::string& rawRequest);
// The request line ("POST /path HTTP/1.1").
std::string RequestLine(const std::string& rawRequest);

}  // namespace Engine::NetTest
