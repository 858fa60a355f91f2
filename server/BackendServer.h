#pragma once
// The game's backend server: every route of the contract over HTTP (cpp-httplib) with the
// SQLite store of Database.h. Routes under "api/" and "auth/logout/", "auth/user/" need
// "Authorization: Token <token>"; the account routes that grant tokens, "time/" and the static
// ghost files do not. Answers are JSON (list routes: top-level arrays), bare integers for the
// purchase and counter routes, gzip-compressed when the request accepts gzip (refusals never
// are). Authenticated POST, PATCH and DELETE requests that carry an "Idempotency-Key" header are
// applied once: a replay within a day gets the first answer again.
#include <memory>

#include "server/Options.h"

namespace Boltwick::Server {

class BackendServer {
public:
    // Makes the data folder, opens and migrates the database and loads the catalogue (found as
    // CatalogueSearch says when the options name none). Throws std::runtime_error (with the
    // reason) when any of them fails.
    explicit BackendServer(ServerOptions options);
    // Stops serving.
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    // Binds the address and serves on a thread of its own; returns the port bound (the chosen
    // one when the options ask for port 0). Throws std::runtime_error when the port cannot be
    // bound.
    int Start();
    // Stops accepting, finishes the requests in progress and joins the serving thread.
    // Idempotent.
    void Stop();

    int Port() const;
    // The options in use; cataloguePath names the file that was loaded.
    const ServerOptions& Options() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Boltwick::Server
