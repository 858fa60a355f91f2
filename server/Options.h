#pragma once
// The server's settings and their command line:
//   boltwick-server --data <folder> [--host 127.0.0.1] [--port 8080] [--catalogue <file>]
//                   [--threads 64] [--max-body <bytes>] [--password-iterations <n>] [--log-requests]
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace Boltwick::Server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    // 0 takes any free port (tests); the chosen one is reported by BackendServer::Start.
    int port = 8080;
    // Holds the database file; made (owner-only) when missing.
    std::string dataFolder;
    std::string cataloguePath = "content/catalogue.json";
    // Request bodies beyond this are refused with 413.
    std::size_t maxBodyBytes = std::size_t{4} << 20;
    // Worker threads; each keep-alive connection holds one while it is open.
    int threads = 64;
    int readTimeoutSeconds = 10;
    int writeTimeoutSeconds = 10;
    int keepAliveSeconds = 5;
    // PBKDF2 iterations for new password hashes (never fewer than 100,000).
    int passwordIterations = 210'000;
    // What "api/remote_config/http/" answers: the game's HTTP client settings.
    int httpAttempts = 5;
    int httpTimeoutSeconds = 5;
    float httpRetryDelaySeconds = 0.5f;
    // One log line per request.
    bool logRequests = false;
};

// Reads the command line (argv[0] is skipped). On a mistake returns nullopt and sets error;
// "--help" also returns nullopt with the usage text in error.
std::optional<ServerOptions> ParseArguments(const std::vector<std::string>& args, std::string& error);

// The usage text.
std::string Usage();

}  // namespace Boltwick::Server
