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
    // Empty: the repository's content/catalogue.json, found as CatalogueSearch says. A path given
    // here is used as it is (relative to the working folder), never searched.
    std::string cataloguePath;
    // Request bodies beyond this are refused with 413.
    std::size_t maxBodyBytes = std::size_t{4} << 20;
    // Worker threads; each keep-alive connection holds one while it is open.
    int threads = 64;
    // The longest wait for any one read of a request.
    int readTimeoutSeconds = 10;
    // From a request's first byte until its head and body have all arrived; later it is answered
    // 408 and its connection closed, so a client sending slowly cannot hold a worker for long.
    // The game's client gives up on a whole request after httpTimeoutSeconds, so one still
    // arriving later is one nobody waits for. At least 1.
    int requestDeadlineSeconds = 5;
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
