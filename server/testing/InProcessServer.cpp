/*
 * Runs a real BackendServer inside the calling process on a temporary folder it owns, and makes
 * HTTP clients for it. StartServer and Stop create and destroy the server object; the constructor,
 * Restart and the engine reset guard all go through them. The first start asks for port 0, and the
 * port it gets is written back into the options for later starts.
 */
#include "server/testing/InProcessServer.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

#include "server/Crypto.h"
#include "testing/EngineContext.h"

#ifndef BOLTWICK_SOURCE_DIR
#error "BOLTWICK_SOURCE_DIR must name the repository root"
#endif

namespace Boltwick::Server::Testing {

ServerOptions InProcessServer::DefaultOptions() {
    ServerOptions options;
    options.cataloguePath = CataloguePath();
    options.passwordIterations = Crypto::MinPasswordIterations;
    options.threads = 16;
    options.readTimeoutSeconds = 5;
    options.writeTimeoutSeconds = 5;
    options.keepAliveSeconds = 2;
    return options;
}

std::string InProcessServer::CataloguePath() {
    return std::string(BOLTWICK_SOURCE_DIR) + "/content/catalogue.json";
}

InProcessServer::InProcessServer(ServerOptions options) : options_(std::move(options)) {
    std::string pattern = (std::filesystem::temp_directory_path() / "boltwick-server-XXXXXX").string();
    // mkdtemp replaces the six X in place, so pattern holds the real folder name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    options_.dataFolder = folder_;
    options_.host = "127.0.0.1";
    options_.port = 0;
    try {
        StartServer();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the folder must be removed here.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
        throw;
    }
    // Its workers read the engine's clock and write its log: they must not run while a test's
    // engine context ends and a new one is made.
    resetGuard_ = Engine::Testing::AddResetGuard(
        [this] {
            // Remembered so that a server the test had stopped itself stays stopped after the
            // reset.
            pausedRunning_ = server_ != nullptr;
            Stop();
        },
        [this] {
            if (pausedRunning_) StartServer();
        });
}

InProcessServer::~InProcessServer() {
    // Unregistered first, because the guard's callbacks hold this and must not run during
    // destruction.
    Engine::Testing::RemoveResetGuard(resetGuard_);
    Stop();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

void InProcessServer::StartServer() {
    server_ = std::make_unique<BackendServer>(options_);
    port_ = server_->Start();
    // A restart comes back on the same port, so clients keep their base URL.
    options_.port = port_;
}

void InProcessServer::Restart() {
    Stop();
    StartServer();
}

void InProcessServer::Stop() {
    // A second call finds a null pointer and does nothing.
    if (server_) server_->Stop();
    server_.reset();
}

std::string InProcessServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::unique_ptr<httplib::Client> InProcessServer::Client() const {
    auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client->set_tcp_nodelay(true);
    client->set_keep_alive(true);
    client->set_decompress(false);
    client->set_connection_timeout(5, 0);
    client->set_read_timeout(10, 0);
    client->set_write_timeout(10, 0);
    return client;
}

}  // namespace Boltwick::Server::Testing
