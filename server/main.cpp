// boltwick-server: the game's backend on loopback. Stops cleanly on SIGINT or SIGTERM.
#include <signal.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "server/BackendServer.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    const auto options = Boltwick::Server::ParseArguments(args, error);
    if (!options) {
        const bool help = error == Boltwick::Server::Usage();
        std::fprintf(help ? stdout : stderr, "%s%s", error.c_str(), help ? "" : "\n");
        if (!help) std::fputs(Boltwick::Server::Usage().c_str(), stderr);
        return help ? 0 : 2;
    }

    // The workers must not take the stop signals: block them before any thread starts and wait
    // for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        Boltwick::Server::BackendServer server(*options);
        const int port = server.Start();
        Engine::Log::PrintLine("boltwick-server: ready on http://" + options->host + ":" +
                               std::to_string(port) + "/");
        int received = 0;
        sigwait(&stopSignals, &received);
        Engine::Log::Info("[Server] stopping");
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "boltwick-server: %s\n", e.what());
        return 1;
    }
    return 0;
}
