#pragma once
// The backend server started inside a test (or benchmark) process: a fresh temporary data
// folder, the repository's catalogue, an ephemeral loopback port. Clients made by Client() use
// TCP_NODELAY (without it keep-alive requests stall). Restart() stops and starts the server on
// the same folder and port, as after a crash or an upgrade. It pauses across every
// Engine::Testing::ResetEngine() (its workers use the engine's clock and log).
#include <memory>
#include <string>

#include <httplib.h>

#include "server/BackendServer.h"
#include "server/Options.h"

namespace Boltwick::Server::Testing {

class InProcessServer {
public:
    // options.dataFolder and options.port are filled in; leave them empty. Throws
    // std::runtime_error when the server cannot start.
    explicit InProcessServer(ServerOptions options = DefaultOptions());
    // Stops the server and removes the data folder.
    ~InProcessServer();
    InProcessServer(const InProcessServer&) = delete;
    InProcessServer& operator=(const InProcessServer&) = delete;

    // Test settings: the repository's content/catalogue.json, the fewest password iterations
    // allowed, short time-outs.
    static ServerOptions DefaultOptions();
    // The repository's catalogue file.
    static std::string CataloguePath();

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>/", the game's base URL for this server.
    std::string BaseUrl() const;
    const std::string& DataFolder() const { return folder_; }

    // A new client of this server with TCP_NODELAY and short time-outs; it does not unpack gzip
    // by itself.
    std::unique_ptr<httplib::Client> Client() const;

    // Stops the server and starts a new one on the same folder and port.
    void Restart();
    void Stop();

private:
    void StartServer();

    ServerOptions options_;
    std::string folder_;
    int port_ = 0;
    std::unique_ptr<BackendServer> server_;
    int resetGuard_ = 0;
    bool pausedRunning_ = false;
};

}  // namespace Boltwick::Server::Testing
