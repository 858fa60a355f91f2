/*
 * Turns the argument vector into ServerOptions, starting from the defaults and reading left to
 * right until the first mistake. The flags that stand alone are handled first; any other argument
 * takes the one after it as its value, and numbers must pass ReadNumber's range check. Settings
 * that may not be empty are checked once the loop is done. A result means error was left
 * untouched, and nullopt means it holds the text to show.
 */
#include "server/Options.h"

#include <charconv>
#include <limits>

#include "server/Crypto.h"

namespace Boltwick::Server {

namespace {

// Accepts text only when all of it is one number within min and max, both included; otherwise out
// keeps its value. from_chars skips no spaces and takes no plus sign, so "80x", " 80", "+80" and
// an empty text all fail, as does a number too large for T.
template <class T>
bool ReadNumber(const std::string& text, T& out, T min, T max) {
    T value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

std::string Usage() {
    return "usage: boltwick-server --data <folder> [--host <address>] [--port <port>] [--catalogue <file>]\n"
           "                      [--threads <n>] [--max-body <bytes>] [--password-iterations <n>] "
           "[--log-requests]\n"
           "  --data                 folder of the SQLite database (made when missing)\n"
           "  --host                 address to listen on (default 127.0.0.1)\n"
           "  --port                 port to listen on (default 8080; 0 picks a free one)\n"
           "  --catalogue            the catalogue file (default content/catalogue.json beside or above the\n"
           "                         program, else in its source tree, else in the working folder)\n"
           "  --threads              worker threads (default 64)\n"
           "  --max-body             largest request body in bytes (default 4194304)\n"
           "  --password-iterations  PBKDF2 iterations, at least 100000 (default 210000)\n"
           "  --log-requests         log one line per request\n";
}

std::optional<ServerOptions> ParseArguments(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const auto& flag = args[i];
        // Help counts only where a flag is expected: in "--data --help" the second word is taken
        // as the folder.
        if (flag == "--help" || flag == "-h") {
            error = Usage();
            return std::nullopt;
        }
        if (flag == "--log-requests") {
            options.logRequests = true;
            continue;
        }
        // This comes before the flag is recognised, so any last word beginning with "--" is told
        // it needs a value, while a last word such as "data" is an unknown argument.
        if (i + 1 >= args.size()) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return std::nullopt;
        }
        const auto& value = args[++i];
        bool ok = true;
        if (flag == "--data") {
            options.dataFolder = value;
        } else if (flag == "--host") {
            options.host = value;
        } else if (flag == "--port") {
            ok = ReadNumber(value, options.port, 0, 65535);
        } else if (flag == "--catalogue") {
            options.cataloguePath = value;
        } else if (flag == "--threads") {
            ok = ReadNumber(value, options.threads, 1, 1024);
        } else if (flag == "--max-body") {
            // From 1 KiB to 1 GiB. The bounds are spelled as std::size_t because ReadNumber
            // deduces one T from the field and both bounds.
            ok = ReadNumber(value, options.maxBodyBytes, std::size_t{1024}, std::size_t{1} << 30);
        } else if (flag == "--password-iterations") {
            ok = ReadNumber(value, options.passwordIterations, Crypto::MinPasswordIterations, 10'000'000);
        } else {
            error = "unknown argument " + flag;
            return std::nullopt;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return std::nullopt;
        }
    }
    // Checked after the loop, so flags may come in any order, and an explicitly empty value is
    // refused like a missing one.
    if (options.dataFolder.empty()) {
        error = "--data is required";
        return std::nullopt;
    }
    if (options.host.empty()) {
        error = "--host may not be empty";
        return std::nullopt;
    }
    return options;
}

}  // namespace Boltwick::Server
