#pragma once
// Answers kept for replayed requests: under (player, Idempotency-Key), with a fingerprint of the
// request they answered, for a day. Functions work inside the write transaction that applies
// the request, so a request's effects and its kept answer are committed together.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/Crypto.h"
#include "server/Sqlite.h"

namespace Boltwick::Server::Replies {

// How long an answer is kept.
inline constexpr std::int64_t KeepSeconds = 86'400;

// A key the client may send: 1 to 128 characters of letters, digits and "-_.:".
bool IsValidKey(std::string_view key);

struct Stored {
    Crypto::Digest request{};
    int status = 0;
    std::string contentType;
    std::string body;
};

// The answer kept under the key, unless it is older than KeepSeconds.
std::optional<Stored> Find(Connection& c, std::int64_t user, std::string_view key, std::int64_t now);
void Save(Connection& c, std::int64_t user, std::string_view key, const Stored& reply, std::int64_t now);
// Forgets answers older than KeepSeconds.
void Purge(Connection& c, std::int64_t now);

}  // namespace Boltwick::Server::Replies
